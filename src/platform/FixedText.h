#pragma once
// A fixed-width text field of a record held in memory. It always holds exactly N characters: a
// text assigned to it is cut to N or padded with blanks, as the field is stored in its file. Code
// that lists a field "as stored" uses str(); code that compares it uses trimmed().

#include <QString>

template <int N>
class FixedText {
  public:
    static constexpr int width = N;

    FixedText() : text_(N, QLatin1Char(' ')) {}
    FixedText(const QString& text) { assign(text); }
    FixedText(const char* text) { assign(QString::fromLatin1(text)); }

    FixedText& operator=(const QString& text) {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* text) {
        assign(QString::fromLatin1(text));
        return *this;
    }

    // The field as stored: N characters, blank-padded.
    const QString& str() const { return text_; }
    operator const QString&() const { return text_; }
    // Without leading and trailing blanks.
    QString trimmed() const { return text_.trimmed(); }

    bool operator==(const FixedText& other) const { return text_ == other.text_; }

  private:
    void assign(const QString& text) {
        text_ = text.left(N);
        if (text_.size() < N) text_ += QString(N - text_.size(), QLatin1Char(' '));
    }
    QString text_;
};
