// Any memo.txt through loading, line ends and saving: what is saved reads back as the text
// loaded, in UTF-16LE with its mark and only CR LF line ends.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "system/disguise/memo_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel::disguise;
    const std::u16string text = DecodeMemoFile(std::span<const std::uint8_t>(data, size), 932);
    const std::vector<std::uint8_t> saved = EncodeMemoFile(text);
    if (saved.size() < 2 || saved[0] != 0xFF || saved[1] != 0xFE || saved.size() % 2 != 0)
        std::abort();
    if (DecodeMemoFile(saved, 932) != text)
        std::abort();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crBeforeLf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        const bool lfAfterCr = text[i] == u'\n' && i > 0 && text[i - 1] == u'\r';
        if ((text[i] == u'\r' && !crBeforeLf) || (text[i] == u'\n' && !lfAfterCr))
            std::abort();
    }
    return 0;
}
