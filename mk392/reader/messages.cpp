// Messages of a run: errors that end it, warnings, and their one format.
#include "messages.h"

#include "buildstatus.h"
#include "id.h"
#include "runstop.h"
#include "state.h"

/// The one message format: with the reading position while a makefile
/// line is current.
static std::string messagetext(const std::string& text) {
  std::string out = ident.progname;
  out += ": ";
  if (mk->curline != -1) {
    out += mk->curfile;
    out += ", line ";
    out += std::to_string(mk->curline);
    out += ": ";
  }
  out += text;
  out += '\n';
  return out;
}

void writemessage(const std::string& message) {
  /// Standard output is flushed first so that under -w the message lands
  /// after the lines written before it.
  mk->status->tell(message.c_str());
}

void error(int code, const std::string& text) {
  if (code == 0) {
    writemessage(messagetext(text));
    return;
  }
  fatalerror(code, text);
}

runstop errorstop(int code, const std::string& text) { return runstop{code, messagetext(text), false}; }

void fatalerror(int code, const std::string& text) { throw errorstop(code, text); }

void warning(const std::string& text) {
  buildstatus& to = mk != nullptr ? *mk->status : nostatus();
  to.tell(std::string(text.c_str()) + " (warning)\n");
}
