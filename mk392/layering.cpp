// The program that links one layer of mk392, whole, with only the layers
// below it: it links when the layer calls nothing above it. It is never run.
int main() { return 0; }
