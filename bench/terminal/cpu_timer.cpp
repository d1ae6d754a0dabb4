// Runs a program and writes the CPU it took (user and system, microseconds)
// and its exit status to a file: "USER SYSTEM STATUS". It stays in the
// foreground with the program, so the program keeps the terminal.
//   cpu_timer OUT PROGRAM [ARGS...]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: cpu_timer OUT PROGRAM [ARGS...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "%ld %ld %d\n", usage.ru_utime.tv_sec * 1000000L + usage.ru_utime.tv_usec,
               usage.ru_stime.tv_sec * 1000000L + usage.ru_stime.tv_usec,
               WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return std::fclose(out) == 0 ? 0 : 1;
}
