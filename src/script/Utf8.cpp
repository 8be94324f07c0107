#include "script/Utf8.h"

namespace zeltor::script {

Utf8Sequence decodeUtf8(std::string_view text, std::size_t at) {
    // The lead byte of a sequence of two, three or four bytes, and the least code point each may
    // carry: anything smaller is an overlong form.
    struct Form {
        unsigned mask;
        unsigned lead;
        std::size_t length;
        char32_t lowest;
    };
    constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
    constexpr Utf8Sequence kMalformed{0, 0};

    const unsigned lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    const Form* form = nullptr;
    for (const Form& candidate : kForms)
        if ((lead & candidate.mask) == candidate.lead) form = &candidate;
    if (!form || text.size() - at < form->length) return kMalformed;
    char32_t code = lead & ~form->mask & 0xFFu;
    for (std::size_t k = 1; k < form->length; ++k) {
        const unsigned next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return kMalformed;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < form->lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return kMalformed;
    return {code, form->length};
}

} // namespace zeltor::script
