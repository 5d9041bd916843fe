The tarball that cpack makes holds the programs, the default rules file,
the manual pages and the bash completions at the places of an install;
unpacked anywhere, its programs build the blinky example (mk392 finds
the default rules file in etc/ beside its bin/, and PRODDIR is the
unpacked directory). The build tree's programs are not on PATH.

The tarball is made by the CTest fixture package/make-tarball into
package-test/ of the build tree just before the case runs (ctest runs the
fixture on its own when only this case is chosen); the case fails when
that tarball is older than the programs of the build tree. Like the
blinky case, it finds the example at @BIN@/../../examples/blinky.
=== file proddir.mk
all:
	@echo $(PRODDIR)
=== env
PACKAGES=@BIN@/../package-test
BUILT=@BIN@/mk392
EXAMPLE=@BIN@/../../examples/blinky
PATH=@SIMBIN@:/usr/local/bin:/usr/bin:/bin
=== run
set -- "$PACKAGES"/*.tar.gz
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "no single tarball in $PACKAGES"; exit 1; fi
if [ ! "$1" -nt "$BUILT" ]; then echo "stale tarball: $1"; exit 1; fi
mkdir unpacked && tar -xzf "$1" -C unpacked || exit 1
cd unpacked && top=$(echo *) && cd .. || exit 1
echo "$top"
(cd "unpacked/$top" && find . -type f | sort)
PATH=$PWD/unpacked/$top/bin:$PATH
mk392 -r -f proddir.mk | sed "s|^$PWD/|WORK/|"
mkdir blinky && cp -R "$EXAMPLE/." blinky && cd blinky || exit 1
mk392 >../build.log 2>&1
echo "status $?"
grep -c '^cc392 ' ../build.log
head -c 1 blinky.hex; echo
bash --norc --noprofile -c '. "$1" && complete -p mk392' sh "../unpacked/$top/share/bash-completion/completions/mk392"
=== stdout re
tool392-[0-9.]+-[A-Za-z0-9_]+
\./bin/cc392
\./bin/mk392
\./etc/mk392\.mk
\./share/bash-completion/completions/cc392
\./share/bash-completion/completions/mk392
\./share/man/man1/cc392\.1
\./share/man/man1/mk392\.1
WORK/unpacked/tool392-[0-9.]+-[A-Za-z0-9_]+
status 0
7
:
complete -F _mk392 mk392
