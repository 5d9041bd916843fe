// A phase program that does nothing: the process-start benchmark measures
// what the driver adds around its phases, not what the phases do.
int main() { return 0; }
