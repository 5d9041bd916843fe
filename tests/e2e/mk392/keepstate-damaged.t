A state file that is damaged (garbage, a changed byte, another version)
gives one warning and counts as no state: every target with commands is
made once, the state is written anew, and the next run is quiet and makes
nothing. A file cut short inside its first frame, or empty (a run killed
as it began to write), is a state that holds nothing, without a warning.
=== file makefile
.KEEPSTATE :
all : one two
one two :
	@echo making $@; echo x > $@
=== run
mk392 -r >/dev/null || exit 1
cp .mk392.state good.state
for damage in garbage byte version cut empty; do
  case $damage in
    garbage) printf 'this is no state of mk392\n' > .mk392.state ;;
    byte) { head -c 40 good.state; printf 'X'; tail -c +42 good.state; } > .mk392.state ;;
    version) { head -c 12 good.state; printf '\377\0\0\0'; tail -c +17 good.state; } > .mk392.state ;;
    cut) head -c 20 good.state > .mk392.state ;;
    empty) : > .mk392.state ;;
  esac
  echo "--- $damage"
  mk392 -r; echo "status $?"
  mk392 -r; echo "again $?"
done
=== stdout
--- garbage
making one
making two
status 0
again 0
--- byte
making one
making two
status 0
again 0
--- version
making one
making two
status 0
again 0
--- cut
making one
making two
status 0
again 0
--- empty
making one
making two
status 0
again 0
=== stderr
damaged state file @WORK@/.mk392.state ignored (warning)
damaged state file @WORK@/.mk392.state ignored (warning)
state file @WORK@/.mk392.state of another version ignored (warning)
