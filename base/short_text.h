#pragma once
// A Windows-1252 string that never holds more than N characters: a longer value is cut
// to its first N characters when it is stored.

#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
class short_text {
public:
    short_text() = default;
    short_text(std::string_view text) : text_(text.substr(0, N)) {}
    short_text& operator=(std::string_view text)
    {
        text_.assign(text.substr(0, N));
        return *this;
    }
    short_text& operator=(const std::string& text) { return *this = std::string_view(text); }
    short_text& operator=(const char* text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }

    friend bool operator==(const short_text& a, std::string_view b) { return a.text_ == b; }

private:
    std::string text_;
};
