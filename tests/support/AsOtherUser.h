#pragma once

// Runs as an ordinary user while it lives when the test runs as root, who may write anywhere:
// a refused write needs someone it is refused to.
class TAsOtherUser {
public:
    TAsOtherUser();
    ~TAsOtherUser();
    TAsOtherUser(const TAsOtherUser&) = delete;
    TAsOtherUser& operator=(const TAsOtherUser&) = delete;

private:
    bool FSwitched;
};
