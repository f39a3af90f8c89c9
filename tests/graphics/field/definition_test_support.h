// Definition loaders whose error lines are kept instead of logged.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rothmel::test {

template <class Loader>
class captured_loader_t : public Loader {
public:
    using Loader::Loader;

    void Output(const char16_t* text) override { lines.emplace_back(text != nullptr ? text : u""); }
    bool ParseString(std::string_view text) { return this->ParseText(text.data(), text.size()); }

    std::vector<std::u16string> lines;
};

} // namespace rothmel::test
