// An in-memory disk for tests.
#include "disk_fake.h"

#include <algorithm>
#include <cerrno>

// Keeps files as a map from name to time, stamps changes from its own clock, and logs questions
// and successful changes for tests to check. Passing create a time of 0 means the current clock.
void fakedisk::create(const std::string& name, host::filetime_t time) {
  files[name] = time != 0 ? time : clock;
}

int fakedisk::askedcount(const std::string& name) const {
  return static_cast<int>(std::count(asked.begin(), asked.end(), name));
}

host::filetime_t fakedisk::stat(const std::string& name) {
  // Logged before the lookup, so missing names count too; exists shares this log.
  asked.push_back(name);
  auto it = files.find(name);
  return it != files.end() ? it->second : host::NOTIME;
}

bool fakedisk::exists(const std::string& name) {
  asked.push_back(name);
  return files.count(name) != 0;
}

int fakedisk::touch(const std::string& name) {
  // A failure set by the test wins even over ENOENT, and changes neither file nor log.
  auto f = touchfailures.find(name);
  if (f != touchfailures.end()) return f->second;
  auto it = files.find(name);
  if (it == files.end()) return ENOENT;
  it->second = clock;
  touched.push_back(name);
  return 0;
}

int fakedisk::createempty(const std::string& name) {
  files[name] = clock;
  created.push_back(name);
  return 0;
}

int fakedisk::remove(const std::string& name) {
  auto f = removefailures.find(name);
  if (f != removefailures.end()) return f->second;
  auto it = files.find(name);
  if (it == files.end()) return ENOENT;
  files.erase(it);
  removed.push_back(name);
  return 0;
}
