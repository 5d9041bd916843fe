// Messages of a run: errors that end it, warnings, and their one format.
#include "messages.h"

#include "buildstatus.h"
#include "id.h"
#include "runstop.h"

/// The one message format: with the reading position while a makefile
/// line is current.
static std::string messagetext(const readrun& run, const std::string& text) {
  std::string out = ident.progname;
  out += ": ";
  if (run.curline != -1) {
    out += run.curfile;
    out += ", line ";
    out += std::to_string(run.curline);
    out += ": ";
  }
  out += text;
  out += '\n';
  return out;
}

void writemessage(makerun& run, const std::string& message) {
  /// Standard output is flushed first so that under -w the message lands
  /// after the lines written before it.
  run.status->tell(message.c_str());
}

void error(readrun& run, int code, const std::string& text) {
  if (code == 0) {
    writemessage(run, messagetext(run, text));
    return;
  }
  fatalerror(run, code, text);
}

runstop errorstop(const readrun& run, int code, const std::string& text) {
  return runstop{code, messagetext(run, text), false};
}

void fatalerror(const readrun& run, int code, const std::string& text) { throw errorstop(run, code, text); }

void warning(makerun& run, const std::string& text) { warning(*run.status, text); }

void warning(buildstatus& to, const std::string& text) { to.tell(std::string(text.c_str()) + " (warning)\n"); }
