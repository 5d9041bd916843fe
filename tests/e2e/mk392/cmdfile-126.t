With TMP_CCPROG and TMP_CCOPT set (here from the environment), a command
whose program is TMP_CCPROG and whose arguments take 126 characters
(each with one blank before it) runs with TMP_CCOPT and a temporary file
of one argument per line, quotes kept; the file is removed afterwards.
=== file makefile
all:
	./args.sh xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "q  r"
=== file args.sh
#!/bin/sh
echo "run: $0 $*"
if [ "$1" = -f ]; then cat "$2"; fi
=== env
TMP_CCPROG=./args.sh
TMP_CCOPT=-f
=== run
chmod +x args.sh
mk392
=== stdout
./args.sh xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx "q  r"
mk392: using temporary file
run: ./args.sh -f @WORK@/tmp/@T1@
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
"q  r"
