A phase program that cannot be started: "cannot execute" with its path,
status 2, temporary files removed.
=== file main.c
int main(void){return 0;}
=== env
CC392BIN=@WORK@/nobin
=== run
mkdir nobin
cc392 main.c
echo "status $?"
=== stdout
status 2
=== stderr
cc392: cannot execute "@WORK@/nobin/c392"
