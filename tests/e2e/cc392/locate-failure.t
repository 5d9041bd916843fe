A failing locate: no formatter runs, status 1, the locator's temporary
output is removed.
=== file main.obj
obj
=== env
SIM392_STATUS=l392/LOC=1
=== run
cc392 -srec main.obj
echo "status $?"
sed -E 's/^([a-z0-9]+) [^{]*[{]([^ }]*).*/\1 \2/' phases.log
=== stdout
status 1
l392 LNK
l392 LOC
