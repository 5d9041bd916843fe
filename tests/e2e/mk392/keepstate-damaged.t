A state file that is damaged (garbage, cut in half, or empty) gives one
warning and counts as no state: every target with commands is made once,
the state is written anew, and the next run is quiet and makes nothing.
=== file makefile
.KEEPSTATE :
all : one two
one two :
	@echo making $@; echo x > $@
=== run
mk392 -r >/dev/null || exit 1
good=$(wc -c < .mk392.state)
cp .mk392.state good.state
for damage in garbage half empty; do
  case $damage in
    garbage) printf 'this is no state of mk392\n' > .mk392.state ;;
    half) head -c $((good / 2)) good.state > .mk392.state ;;
    empty) : > .mk392.state ;;
  esac
  echo "--- $damage"
  mk392 -r; echo "status $?"
  mk392 -r; echo "again $?"
  cmp -s .mk392.state good.state && echo "state written anew"
done
=== stdout
--- garbage
making one
making two
status 0
again 0
state written anew
--- half
making one
making two
status 0
again 0
state written anew
--- empty
making one
making two
status 0
again 0
state written anew
=== stderr
damaged state file @WORK@/.mk392.state ignored (warning)
damaged state file @WORK@/.mk392.state ignored (warning)
damaged state file @WORK@/.mk392.state ignored (warning)
