// Test helper: a null-terminated token list whose tokens are separate heap
// copies of exactly their own size, so that the sanitizer build catches any
// read past the end of a token.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

class TokenListCopy {
public:
    TokenListCopy(std::initializer_list<const char*> tokens) {
        for (const char* t : tokens) {
            const std::size_t n = std::strlen(t) + 1;
            storage_.push_back(std::make_unique<char[]>(n));
            std::memcpy(storage_.back().get(), t, n);
            list_.push_back(storage_.back().get());
        }
        list_.push_back(nullptr);
    }
    char** data() { return list_.data(); }
    const char* operator[](std::size_t i) const { return list_[i]; }

private:
    std::vector<std::unique_ptr<char[]>> storage_;
    std::vector<char*> list_;
};
