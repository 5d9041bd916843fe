Command-line definitions override the makefile and the computed
PRODDIR; they are applied in order.
=== file makefile
X = makefile
all:
	@echo $(X) $(PRODDIR) $(Y)
=== run
mk392 -r X=cmd PRODDIR=pd Y=1 Y=2
=== stdout
cmd pd 2
