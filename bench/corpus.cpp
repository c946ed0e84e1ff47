/*
 * Builds reproducible pseudo-Japanese text and writes it out as file bytes. A Text_maker seeded
 * with an mt19937 appends paragraphs of 1 to 4 sentences, each of 3 to 8 phrases. Each phrase is a
 * kanji compound with an ending, a hiragana or katakana run, or an ASCII token. The encoders turn
 * the UTF-16 text into file bytes, and Write_text_documents cuts the UTF-8 form into files at line
 * ends.
 */
#include "corpus.h"

#include <fstream>
#include <random>

#include "platform/code_page.h"

namespace tavrik {
namespace {

// Common kanji, so compounds look like the words of ordinary documents.
constexpr std::u16string_view kKanji =
    u"日本語文章解析形態素辞書単語検索結果表示時間計算機械学習自然言語処理研究開発会社東京大阪京都市区町村"
    u"国際経済政治社会文化教育技術情報通信電話新聞雑誌写真映画音楽美術歴史地理科学数物化生医療病院薬品食料"
    u"家族友人先生子供男女年月週曜朝昼夜春夏秋冬天気雨雪風山川海空花木森林道路駅車鉄線橋港旅行観光宿泊"
    u"問題解決方法理由目的意味内容説明記録報告資料調査分析評価判断決定実行管理運営制度規則法律条件環境";
// Particles and endings that follow a kanji compound.
constexpr std::u16string_view kEndings[] = {
    u"は",   u"が",     u"を",   u"に",     u"で",       u"の",     u"と",   u"も",
    u"から", u"まで",   u"より", u"へ",     u"する",     u"した",   u"して", u"される",
    u"です", u"である", u"ます", u"ました", u"について", u"による",
};
constexpr std::u16string_view kAscii[] = {
    u"Tavrik", u"PDF", u"OK", u"Word", u"Excel", u"CPU", u"2024", u"100", u"3.5", u"No.12", u"A4", u"USB",
};

class Text_maker {
public:
    explicit Text_maker(std::uint32_t lk_seed) : m_random(lk_seed) {}

    // Only whole paragraphs are appended, so the text usually overshoots lk_units; the 256 spare
    // units of the reserve leave room for that. A request of 0 units gives an empty text.
    std::u16string Make(std::size_t lk_units) {
        std::u16string wkl_text;
        wkl_text.reserve(lk_units + 256);
        while (wkl_text.size() < lk_units) Append_paragraph(wkl_text);
        return wkl_text;
    }

private:
    // Each call draws from the shared generator, so the same seed gives the same text only while
    // the order of Pick calls stays the same.
    int Pick(int lk_count) { return std::uniform_int_distribution<int>(0, lk_count - 1)(m_random); }

    void Append_paragraph(std::u16string& lk_text) {
        for (int wkl_i = 1 + Pick(4); wkl_i > 0; --wkl_i) Append_sentence(lk_text);
        lk_text += u"\r\n";
    }

    void Append_sentence(std::u16string& lk_text) {
        if (Pick(8) == 0) lk_text += u'「';
        for (int wkl_i = 3 + Pick(6); wkl_i > 0; --wkl_i) {
            Append_phrase(lk_text);
            if (Pick(5) == 0) lk_text += u'、';
        }
        constexpr char16_t kEnds[] = {u'。', u'。', u'。', u'。', u'！', u'？'};
        lk_text += kEnds[Pick(6)];
    }

    void Append_phrase(std::u16string& lk_text) {
        // Of the 20 values, 0 to 10 give a kanji compound (11 in 20), 11 to 14 hiragana (4 in 20),
        // 15 to 17 katakana (3 in 20) and 18 and 19 ASCII (2 in 20).
        const int wkl_kind = Pick(20);
        if (wkl_kind < 11) {  // kanji compound and its ending
            for (int wkl_i = 2 + Pick(2); wkl_i > 0; --wkl_i)
                lk_text += kKanji[Pick(static_cast<int>(kKanji.size()))];
            lk_text += kEndings[Pick(std::size(kEndings))];
        } else if (wkl_kind < 15) {  // hiragana run
            // Takes 2 to 6 codes, each between u'ぁ' and 82 above it.
            for (int wkl_i = 2 + Pick(5); wkl_i > 0; --wkl_i)
                lk_text += static_cast<char16_t>(u'ぁ' + Pick(83));
        } else if (wkl_kind < 18) {  // katakana word, sometimes with a long vowel
            for (int wkl_i = 3 + Pick(4); wkl_i > 0; --wkl_i)
                lk_text += static_cast<char16_t>(u'ァ' + Pick(86));
            if (Pick(3) == 0) lk_text += u'ー';
            if (Pick(6) == 0) lk_text += u'・';
        } else {  // ASCII name or number, set off by blanks or brackets
            const bool wkl_bracket = Pick(3) == 0;
            lk_text += wkl_bracket ? u'（' : u' ';
            lk_text += kAscii[Pick(std::size(kAscii))];
            lk_text += wkl_bracket ? u'）' : u' ';
        }
    }

    std::mt19937 m_random;
};

}  // namespace

std::u16string Make_japanese_text(std::size_t lk_units, std::uint32_t lk_seed) {
    return Text_maker(lk_seed).Make(lk_units);
}

std::string Encode_utf8(std::u16string_view lk_text) {
    return Utf16_to_utf8(lk_text);
}

std::string Encode_shift_jis(std::u16string_view lk_text) {
    return Utf16_to_cp932(lk_text);
}

std::string Encode_utf16le(std::u16string_view lk_text) {
    // The mark FF FE comes first, then each unit low byte first. For example, u'日' (U+65E5) is
    // written as E5 65.
    std::string wkl_bytes = "\xFF\xFE";
    wkl_bytes.reserve(2 + 2 * lk_text.size());
    for (const char16_t wkl_unit : lk_text) {
        wkl_bytes += static_cast<char>(wkl_unit & 0xFF);
        wkl_bytes += static_cast<char>(wkl_unit >> 8);
    }
    return wkl_bytes;
}

void Write_text_documents(const std::filesystem::path& lk_folder, const std::string& lk_utf8,
                          int lk_documents) {
    // The share is only a target. For example, 1000 bytes in 4 documents gives 250, so doc0 ends
    // after the first '\n' found at or past offset 250.
    const std::size_t wkl_share = lk_utf8.size() / static_cast<std::size_t>(lk_documents);
    std::size_t wkl_start = 0;
    for (int wkl_i = 0; wkl_i < lk_documents && wkl_start < lk_utf8.size(); ++wkl_i) {
        std::size_t wkl_end =
            wkl_i + 1 == lk_documents ? lk_utf8.size() : lk_utf8.find('\n', wkl_start + wkl_share);
        // When no '\n' follows the target, this document takes the rest of the text and the loop
        // stops, which writes fewer files than asked.
        wkl_end = wkl_end == std::string::npos ? lk_utf8.size() : wkl_end + 1;
        std::ofstream(lk_folder / ("doc" + std::to_string(wkl_i) + ".txt"), std::ios::binary)
            .write(lk_utf8.data() + wkl_start, static_cast<std::streamsize>(wkl_end - wkl_start));
        wkl_start = wkl_end;
    }
}

}  // namespace tavrik
