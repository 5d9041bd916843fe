Line numbers past 32,767 (and past 65,535) are counted right in
messages: in a makefile of 70,000 lines, in a file it includes, and in
the including file after the include, whose count goes on from where it
was. A 16-bit count would have wrapped.
=== run
{
  i=0; while [ $i -lt 40000 ]; do echo "# $i"; i=$((i+1)); done
  echo "include part.mk"
  i=0; while [ $i -lt 29999 ]; do echo "# $i"; i=$((i+1)); done
  echo 'bad line'
} > makefile
{
  i=0; while [ $i -lt 33000 ]; do echo "A$i = $i"; i=$((i+1)); done
  echo 'ifdef'
} > part.mk
mk392 -r; echo "status $?"
sed -i '$d' part.mk
mk392 -r; echo "status $?"
=== stdout
status 255
status 255
=== stderr
mk392: part.mk, line 33001: Unexpected end of line seen
mk392: makefile, line 70001: Unexpected end of line seen
