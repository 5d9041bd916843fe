A makefile with CR LF line ends reads as the same file with LF line ends:
an include line opens cfg.mk, a backslash before CR LF continues the
line, -D shows the lines without CR, and an inline file holds no CR. A CR
inside a line stays and is white space (t1 CR t2 names two targets). The
output goes through tr, so every CR would show as '^', and temporary
names become mk-tmp (two runs in the same twentieth of a second share
them).
=== file makefile crlf
include cfg.mk
X = a \
  b
all:
	@echo [$(X)] [$(Y)]
	cat <<EOF
	inline $(Y)
	EOF
=== file cfg.mk crlf
Y = from cfg.mk
=== run
show() {
  "$@" 2>&1 | tr '\r' '^' | sed 's/mk[0-9a-f]\{1,7\}[a-z]\{1,4\}\.tmp/mk-tmp/g'
}
show mk392 -r
show mk392 -r -D
printf 'all:\r\n\t@echo stdin\r\nt1\rt2:\r\n\t@echo made $@\r\n' >cr.mk
show mk392 -r -f - <cr.mk
show mk392 -r -f cr.mk t2
=== stdout
[a b] [from cfg.mk]
cat @WORK@/tmp/mk-tmp
inline from cfg.mk
>>>>>>>>>>>>>> Reading makefile
>>>>>>>>>>>>>> Reading cfg.mk
Y = from cfg.mk
>>>>>>>>>>>>>> End of  cfg.mk
X = a   b
all:
	@echo [$(X)] [$(Y)]
	cat <<EOF
	inline $(Y)
	EOF
>>>>>>>>>>>>>> End of  makefile
[a b] [from cfg.mk]
cat @WORK@/tmp/mk-tmp
inline from cfg.mk
stdin
made t2
