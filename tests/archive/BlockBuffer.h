#pragma once

#include <algorithm>
#include <streambuf>
#include <string>
#include <utility>

namespace cdz::test {

// Hands the text out in blocks of a few characters, so that numbers lie across
// the ends of the buffer's blocks.
class BlockBuffer : public std::streambuf {
public:
    BlockBuffer(std::string text, size_t block) : _text(std::move(text)), _block(block) {}

protected:
    int_type underflow() override {
        if (_at >= _text.size()) {
            return traits_type::eof();
        }
        const size_t size = std::min(_block, _text.size() - _at);
        setg(_text.data() + _at, _text.data() + _at, _text.data() + _at + size);
        _at += size;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string _text;
    size_t _block;
    size_t _at = 0;
};

}  // namespace cdz::test
