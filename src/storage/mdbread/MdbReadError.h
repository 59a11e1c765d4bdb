#pragma once

#include <string>

// Why reading stopped, and the exit status that tells the caller so.
struct TMdbReadError {
    static constexpr int kNotABase = 2;
    static constexpr int kDamaged = 3;

    int ExitCode;
    std::string Message;
};

[[noreturn]] inline void ThrowDamaged(const std::string& what) {
    throw TMdbReadError{TMdbReadError::kDamaged, "файл повреждён: " + what};
}
