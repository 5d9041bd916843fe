// GNU make's jobserver: the job slots of a whole build, shared by every
// make (and ninja) in it.
//
// A jobserver is a pipe that holds one byte, a token, for every job slot
// beyond the first. A process always has one slot of its own, the implicit
// one, for which it needs no token; for each further job it runs at once it
// reads a token from the pipe, and when that job ends it writes the same
// byte back. The pipe reaches a process through MAKEFLAGS: the word
// "--jobserver-auth=R,W" names two descriptors it inherited (GNU make 4.3),
// "--jobserver-auth=fifo:PATH" a named pipe it opens itself (GNU make 4.4,
// ninja 1.13), and "--jobserver-fds=R,W" is the old spelling of the first.
//
// The objects here are used by one thread, the one that starts the
// children.
#ifndef COMMON_JOBSERVER_H
#define COMMON_JOBSERVER_H

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// What a jobserver word names.
struct jobserverauth {
  enum kind {
    invalid,   ///< not a jobserver word GNU make would read
    disabled,  ///< descriptors below 0: this process is to use no jobserver
    pipe,      ///< inherited descriptors `readfd`, `writefd`
    fifo,      ///< the named pipe `path`
  };
  kind form = invalid;
  int readfd = -1;
  int writefd = -1;
  std::string path;
};

/// Reads a jobserver word: "--jobserver-auth=R,W",
/// "--jobserver-auth=fifo:PATH", "--jobserver-fds=R,W", or the value of one
/// of them alone ("R,W", "fifo:PATH").
jobserverauth parsejobserverword(const std::string& word);

/// A jobserver this process takes its job slots from: one it joined, or one
/// it serves to its children (and to itself).
///
/// slots() is what the caller may run at once: the implicit slot and the
/// tokens held. Tokens are taken with trytake() or take() and given back
/// with fit(), which never gives back the implicit slot; the destructor
/// gives back every token still held, so a way out by an exception
/// (mk392's quit and fatal errors included) leaves the pipe as it found it.
class jobserver {
 public:
  /// Joins the jobserver a word names. Descriptors must be open, be a pipe
  /// or fifo, and be its two ends; a fifo must open and be a fifo. When the
  /// jobserver cannot be used the result is nullptr and `error` says why
  /// in one line (the caller warns and runs serially, as GNU make does);
  /// when the word disables the jobserver, nullptr with `error` empty.
  static std::unique_ptr<jobserver> join(const std::string& word, std::string& error);

  /// Serves a jobserver for `jobs` slots at once (a -j of `jobs`, above 1):
  /// `jobs` - 1 tokens. The pipe is a fifo made in TMPDIR (else /tmp) under
  /// a random name, mode 0600, removed again by the destructor. When no
  /// fifo can be made the jobserver is a plain pipe, fifoword() is empty
  /// and `error` says why. nullptr with `error` when there is no jobserver
  /// at all.
  static std::unique_ptr<jobserver> serve(int jobs, std::string& error);

  ~jobserver();
  jobserver(const jobserver&) = delete;
  jobserver& operator=(const jobserver&) = delete;

  /// The jobs this process may run now: 1 + tokens().
  int slots() const { return 1 + tokens(); }
  /// The tokens held.
  int tokens() const { return static_cast<int>(held.size()); }

  /// Takes a token if the pipe holds one now; never waits.
  bool trytake();

  enum class taken {
    token,    ///< a token was taken
    other,    ///< one of `others` became readable first
    stopped,  ///< `stop` was set (a stop signal came)
    broken,   ///< the pipe failed: no token will ever come (see broken())
  };
  /// Waits for a token. A stop signal whose handler sets `stop` ends the
  /// wait, and so does any of `others` becoming readable (a descriptor
  /// that tells a child has ended, say), so one wait serves both.
  taken take(const volatile std::sig_atomic_t& stop, const std::vector<int>& others = {});

  /// Gives back the tokens that `running` jobs do not need: afterwards
  /// slots() is at most `running` (and never below 1). fit(0) gives back
  /// every token.
  void fit(int running);

  /// True once the pipe has failed (it ended: every writer is gone, or a
  /// read failed). No token is taken after that; those held are still
  /// written back.
  bool broken() const { return failed; }

  /// The MAKEFLAGS word for GNU make 4.3 and later: "--jobserver-auth=R,W",
  /// descriptors a child has only while an inheritance object lets it.
  std::string authword() const;
  /// The word for GNU make 4.4 and ninja 1.13: "--jobserver-auth=fifo:PATH";
  /// empty when there is no fifo. It goes after the "--" of MAKEFLAGS: GNU
  /// make takes the last --jobserver-auth before "--" and reads what
  /// follows "--" as definitions, while ninja takes the last word of all.
  std::string fifoword() const;
  /// The fifo's path; empty when there is none.
  const std::string& fifopath() const { return fifo; }

  /// For a copy of this process made by fork, in the copy: what the
  /// original holds stays the original's (nothing is given back for it)
  /// and the fifo is not removed by the copy. Without this call a copy
  /// gives back and removes nothing either; with it the copy may take and
  /// give back tokens of its own.
  void adopt();

  /// Lets the next child started inherit the descriptors of authword(),
  /// for as long as the object lives; every other child gets none, as
  /// every descriptor of the programs is closed on exec. Children are
  /// started one at a time by the thread that uses the jobserver, so no
  /// other child can start in between and take the descriptors along.
  class inheritance {
   public:
    /// Nothing happens for a null jobserver.
    explicit inheritance(const jobserver* js);
    ~inheritance();
    inheritance(const inheritance&) = delete;
    inheritance& operator=(const inheritance&) = delete;

   private:
    const jobserver* js;
  };

 private:
  jobserver() = default;
  /// Opens the fifo three times: the reading of our own and the two ends
  /// children get. False with `err` set, or with `err` 0 when `path` is no
  /// fifo (or, when this process `made` it, not its own).
  bool openfifo(const std::string& path, bool made, int& err);
  bool readtoken();
  void writetoken(char token);

  int readfd = -1;        ///< where tokens are read: a nonblocking opening of our own
  bool ownsread = false;  ///< readfd is ours to close
  int childread = -1;     ///< the descriptors children inherit
  int childwrite = -1;
  bool ownschild = false;  ///< childread and childwrite are ours to close
  std::string fifo;
  bool removesfifo = false;
  int owner = 0;       ///< the process whose object this is
  std::string held;    ///< the bytes of the tokens held, given back as they came
  bool failed = false;
};

}  // namespace host

#endif
