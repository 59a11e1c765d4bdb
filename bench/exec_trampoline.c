/* zaro-bench-exec RESULT PROGRAM [ARGS...]: runs PROGRAM and writes its peak resident size in KB to
   the file RESULT; exits with the program's status. zaro-bench-cli measures peak memory through it:
   Linux starts a child's reported peak at the resident size of the process that started it, and
   this program's is far below the bench's own. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s RESULT PROGRAM [ARGS...]\n", argv[0]);
        return 127;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[2], argv + 2);
        perror(argv[2]);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 127;
    FILE* result = fopen(argv[1], "w");
    if (!result) return 127;
    fprintf(result, "%ld\n", usage.ru_maxrss);
    fclose(result);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
