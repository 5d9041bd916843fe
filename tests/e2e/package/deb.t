The .deb that cpack makes has Debian's layout: the programs in /usr/bin,
the default rules file in /etc (the FHS place of a /usr install's
configuration, a conffile; mk392 in /usr/bin looks there once /usr/etc
has none), the manual pages compressed (and readable as such), the bash
completions, and the copyright file and changelog in
/usr/share/doc/tool392. It recommends libcurl4, which mk392 loads for a
remote result cache alone. lintian, when installed, finds no error in it.
Unpacked anywhere, its mk392 runs (PRODDIR is the unpacked usr/).

The package is made by the CTest fixture package/make-deb into
package-deb/ of the build tree just before the case runs; the case fails
when it is older than the programs of the build tree.
=== needs dpkg-deb
=== file proddir.mk
all:
	@echo $(PRODDIR)
=== env
PACKAGES=@BIN@/../package-deb
BUILT=@BIN@/mk392
PATH=@SIMBIN@:/usr/local/bin:/usr/bin:/bin
=== run
set -- "$PACKAGES"/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "no single .deb in $PACKAGES"; exit 1; fi
if [ ! "$1" -nt "$BUILT" ]; then echo "stale package: $1"; exit 1; fi
deb=$1
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' | grep -v '/$'
dpkg-deb -f "$deb" Package Section Maintainer Recommends
dpkg-deb -I "$deb" conffiles
mkdir root && dpkg-deb -x "$deb" root || exit 1
gzip -dc root/usr/share/man/man1/mk392.1.gz | grep -c '^\.SH NAME'
gzip -dc root/usr/share/doc/tool392/changelog.gz | head -n 1
if command -v lintian >/dev/null 2>&1; then
  # lintian leaves files of its own in its TMPDIR.
  mkdir lintian-tmp && TMPDIR=$PWD/lintian-tmp lintian --tag-display-limit 0 "$deb" 2>/dev/null | grep '^E:'
fi
echo "lintian: no errors"
"$PWD/root/usr/bin/mk392" -r -f proddir.mk | sed "s|^$PWD/|WORK/|"
=== stdout re
-rw-r--r-- \./etc/mk392\.mk
-rwxr-xr-x \./usr/bin/cc392
-rwxr-xr-x \./usr/bin/mk392
-rw-r--r-- \./usr/share/bash-completion/completions/cc392
-rw-r--r-- \./usr/share/bash-completion/completions/mk392
-rw-r--r-- \./usr/share/doc/tool392/changelog\.gz
-rw-r--r-- \./usr/share/doc/tool392/copyright
-rw-r--r-- \./usr/share/man/man1/cc392\.1\.gz
-rw-r--r-- \./usr/share/man/man1/mk392\.1\.gz
Package: tool392
Section: devel
Maintainer: .+ <.+@.+>
Recommends: libcurl4
/etc/mk392\.mk
1
tool392 \([0-9.]+\) unstable; urgency=medium
lintian: no errors
WORK/root/usr
