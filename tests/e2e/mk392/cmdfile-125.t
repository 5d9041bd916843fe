With 125 characters of arguments the program runs directly.
=== file makefile
TMP_CCPROG = ./args.sh
TMP_CCOPT = -f
all:
	./args.sh xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "q  r"
=== file args.sh
#!/bin/sh
echo "run: $0 $*"
if [ "$1" = -f ]; then cat "$2"; fi
=== run
chmod +x args.sh
mk392
=== stdout
./args.sh xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "q  r"
run: ./args.sh xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx q  r
