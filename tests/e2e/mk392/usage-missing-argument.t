-f, -G or -W as the last word has no argument: usage, status 1.
=== run
mk392 -f > f.out; echo "f $?"
mk392 -n -G > g.out; echo "G $?"
mk392 -W > w.out; echo "W $?"
head -1 f.out g.out w.out
=== stdout
f 1
G 1
W 1
==> f.out <==
Usage:

==> g.out <==
Usage:

==> w.out <==
Usage:
=== stderr
mk392: -f: needs an argument
mk392: -G: needs an argument
mk392: -W: needs an argument
