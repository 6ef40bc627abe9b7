// tarnwick-restart-probe FOLDER PROGRAM [ARGUMENTS...]
// Takes FOLDER's lock as the program does, then restarts PROGRAM with ARGUMENTS as this run's
// command line and prints the new process id. Exit status 1 when the lock or the start failed.

#include <cstdio>
#include <cstring>
#include <thread>

#include "terminal/instance.hpp"

int main(int argc, char** argv) {
  using namespace tarnwick;
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  auto claim = instance::claim(argv[1]);
  if (!claim) return 1;
  // argv[2] stands where the program path would be: it is left out as the program's own is.
  instance::remember_args(argc - 2, argv + 2);
  auto pid = instance::relaunch_as(argv[2]);
  if (!pid) {
    std::fprintf(stderr, "%s\n", std::strerror(pid.error()));
    return 1;
  }
  std::printf("%d\n", static_cast<int>(*pid));
  // Holds the lock a little longer, as a quitting program does while its loop ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return 0;
}
