The words of CC392OPT come before the command line, so a model chosen
there wins; an argument file named there is read after its last word and
before the first command-line argument.
=== file x.obj
obj
=== file opts
-Wl-fromfile
=== env
CC392OPT=  -Ml	-f opts  -Wl-env 
=== run
cc392 -v0 -cl -Ms -Wl-cmd x.obj
=== stdout
+ l392 LNK -env -fromfile -cmd x.obj np/c392l.lib np/f392l.lib
