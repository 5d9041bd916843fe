#include "process.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "dosname.h"
#include "progexit.h"
#include "messages.h"
#include "tempname.h"
#include "toolstart.h"

namespace {

/// A signal reaches the process, not a run: what the handler sees is
/// process-wide.
volatile std::sig_atomic_t held = 0;
volatile std::sig_atomic_t pending = 0;
std::atomic<const run_files*> signalled_files{nullptr};
static_assert(std::atomic<const run_files*>::is_always_lock_free,
              "the interrupt handler reads the pointer");

/// The console interrupt, SIGTERM and SIGHUP, after the platform layer has
/// passed the signal on to the running phase. Outside a held stretch the
/// run ends here: the temporary files go and the process ends with 3.
void on_interrupt_signal(int) {
  if (held != 0) {
    pending = 1;
    return;
  }
  if (const run_files* files = signalled_files.load()) cleanup(*files);
  host::exitnow(3);
}

std::string tmp_dir() { return env_get("TMPDIR").value_or(""); }

}  // namespace

void drv_file_set(drv_file& file, const std::string& name) {
  file.set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file.name = name;
  file.present = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file.set = 1;
}

void drv_file_clear(drv_file& file) {
  file.set = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  file.present = 0;
}

interrupt_hold::interrupt_hold() { held = held + 1; }
interrupt_hold::~interrupt_hold() { held = held - 1; }

void interrupt_check() {
  if (pending != 0 && held == 0) {
    pending = 0;
    on_interrupt();
  }
}

bool interrupt_pending() { return pending != 0; }

void cleanup(const run_files& files) {
  // A temporary name whose file the driver already removed may have been
  // taken by another program since; only the driver's own files go.
  for (const drv_file* f : {&files.tmp_out, &files.tmp_args, &files.tmp_fmt})
    if (f->set != 0 && f->present != 0) removetempfile(f->name);
  if (files.lone_obj.set != 0) host::remove(files.lone_obj.name);
}

std::string prog_path(const char* var, const std::string& name) {
  std::optional<std::string> dir = env_get(var);
  if (!dir) return name;
  std::string path = *dir;
  char last = path.back();
  if (!isdossep(last)) path += host::pathsep;
  return path + name;
}

int run_program(const program_starter& start, const std::vector<std::string>& vector) {
  // What the driver wrote so far must come before what the phase writes.
  std::fflush(stdout);
  host::childstatus child;
  {
    interrupt_hold hold;
    child = start(vector);
  }
  interrupt_check();
  if (!child.started) fatal("cannot execute \"%s\"", vector[0]);
  if (child.bysigint || (child.signal == 0 && child.status == 3)) on_interrupt();
  // A phase ended by any other signal has failed; it must not count as
  // success.
  if (child.signal != 0) return (128 + child.signal) & 0xff;
  return child.status & 0xff;
}

void tmp_name(drv_file& file) {
  drv_file_set(file, tempname(tmp_dir(), "cc", ".tmp"));
}

std::FILE* tmp_create(drv_file& file) {
  std::FILE* stream = nullptr;
  {
    interrupt_hold hold;
    int err = 0;
    if (file.present) {
      // The driver made this file and it is still there: reuse it.
      stream = std::fopen(file.name.c_str(), "w");
    } else {
      // Marked before it is made, as every temporary file of a run, so
      // that a later run removes it should this one be killed.
      host::marktemp(file.name);
      stream = host::createexclusive(file.name, err);
      if (stream == nullptr) host::unmarktemp(file.name);
      if (stream == nullptr && err == EEXIST) {
        std::string name;
        stream = createtempfile(tmp_dir(), "cc", ".tmp", name, err);
        if (stream != nullptr) drv_file_set(file, name);
        else file.name = name;
      }
    }
    if (stream != nullptr) file.present = 1;
  }
  if (stream == nullptr) fatal("cannot create \"%s\"", file.name);
  interrupt_check();
  return stream;
}

void tmp_claim(drv_file& file) {
  if (file.present) return;
  std::fclose(tmp_create(file));
}

void env_init(const run_files& files) {
  if (!addchildenv()) fatal("out of environment space");
  signalled_files.store(&files);
  // A driver started with a stop signal ignored stays deaf to it.
  host::catchstops(on_interrupt_signal);
}

void interrupt_release() { signalled_files.store(nullptr); }

std::optional<std::string> env_get(const char* name) {
  std::string value;
  if (!host::getenv(name, value)) return std::nullopt;
  std::string::size_type first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  std::string::size_type last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

void file_remove(const std::string& name) { host::remove(name); }

void file_remove(drv_file& file) {
  if (file.set != 0 && file.present != 0) removetempfile(file.name);
  file.present = 0;
}

void drv_exit(int status) { throw progexit{status}; }

void on_interrupt() {
  // What the phases that ended before the signal left running goes with
  // the run (nothing happens when no stop signal came: a phase that ended
  // with status 3 alone).
  host::endleftovers();
  drv_exit(3);
}

std::string lib_path(const std::string& dir, const std::string& name) {
  return dir + host::pathsep + name;
}
