#pragma once

#include <QChar>
#include <QString>

#include <string>
#include <string_view>

// The orders a folder can be listed in. Both rank names by their UTF-16 code units, each upper-cased on its
// own by the simple mapping (the way NTFS ranks names, which is the order this program has always listed
// in: "ß" stays "ß", a surrogate stays what it is). Natural order also reads a run of decimal digits as one
// number, so that "Ep 2" comes before "Ep 10"; names it finds equal ("Ep 02", "Ep 2") follow the name order.
// Names equal in their texts are told apart by their bytes, so that the order is total and a folder lists
// the same way every time.
enum class EntryOrder { Name, Natural };

namespace EntryOrderRules {

inline char16_t upperUnit(char16_t unit) {
    if (unit < 0x80) return (unit >= 'a' && unit <= 'z') ? char16_t(unit - ('a' - 'A')) : unit;
    return char16_t(QChar::toUpper(char32_t(unit)));
}

// The value of a decimal digit of any script, or -1. A surrogate is never a digit.
inline int digitOf(int unit) {
    if (unit >= '0' && unit <= '9') return unit - '0';
    if (unit < 0x80 || QChar::isSurrogate(char32_t(unit))) return -1;
    return QChar::isDigit(char32_t(unit)) ? QChar::digitValue(char32_t(unit)) : -1;
}

// A source of upper-cased code units with one unit of look-ahead; peek() gives -1 at the end. Units is
// anything with int next() that gives upper-cased units and then -1.
template <typename Units> class Peekable {
  public:
    explicit Peekable(Units& units) : m_units(units), m_head(units.next()) {}
    int peek() const { return m_head; }
    void take() { m_head = m_units.next(); }

  private:
    Units& m_units;
    int m_head;
};

// Compares the digit runs both sources stand at by their values, leaving both behind their runs; 0 when
// the values are equal, whatever the leading zeros.
template <typename A, typename B> int compareNumbers(Peekable<A>& a, Peekable<B>& b) {
    while (digitOf(a.peek()) == 0)
        a.take();
    while (digitOf(b.peek()) == 0)
        b.take();
    // The longer run of significant digits is the larger number; at equal length the first digit that
    // differs decides. A run of any length is compared this way, without ever being held as a number.
    int firstDifference = 0;
    for (;;) {
        const int da = digitOf(a.peek());
        const int db = digitOf(b.peek());
        if (da < 0 && db < 0) return firstDifference;
        if (da < 0) return -1;
        if (db < 0) return 1;
        if (firstDifference == 0 && da != db) firstDifference = da < db ? -1 : 1;
        a.take();
        b.take();
    }
}

// Natural order alone: negative, zero or positive. Zero for names that differ only in leading zeros or in
// the script of their digits.
template <typename A, typename B> int compareNatural(A& unitsA, B& unitsB) {
    Peekable<A> a(unitsA);
    Peekable<B> b(unitsB);
    for (;;) {
        const int ua = a.peek();
        const int ub = b.peek();
        if (ua < 0 || ub < 0) return ua < 0 ? (ub < 0 ? 0 : -1) : 1;
        const int da = digitOf(ua);
        const int db = digitOf(ub);
        if (da >= 0 && db >= 0) {
            if (const int byValue = compareNumbers(a, b)) return byValue;
            continue;
        }
        // A digit ranks as its ASCII digit: a number meets any other character in the same place whatever
        // script wrote it, so the order stays one order.
        const int ra = da >= 0 ? '0' + da : ua;
        const int rb = db >= 0 ? '0' + db : ub;
        if (ra != rb) return ra < rb ? -1 : 1;
        a.take();
        b.take();
    }
}

// Upper-cased units of a text.
class TextUnits {
  public:
    explicit TextUnits(const QString& text) : m_at(text.cbegin()), m_end(text.cend()) {}
    int next() { return m_at == m_end ? -1 : upperUnit((m_at++)->unicode()); }

  private:
    QString::const_iterator m_at;
    QString::const_iterator m_end;
};

// Two names' texts in the given order, each given as a source of its upper-cased units (see Peekable):
// negative, zero or positive. Zero only for texts whose upper-cased units are all equal. The sources are
// copied for the natural comparison, so that the name order can walk them again from their start: the
// enumerator ranks a name still in its read buffer this way, without building its text.
template <typename A, typename B> int compareUnits(A unitsA, B unitsB, EntryOrder order) {
    if (order == EntryOrder::Natural) {
        A naturalA = unitsA;
        B naturalB = unitsB;
        if (const int natural = compareNatural(naturalA, naturalB)) return natural;
    }
    for (;;) {
        const int ua = unitsA.next();
        const int ub = unitsB.next();
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua < 0) return 0;
    }
}

// Two names' texts in the given order, as compareUnits.
int compare(const QString& a, const QString& b, EntryOrder order);

// A name's upper-cased units, made once for a name that is ranked again and again.
using RankKey = std::u16string;
inline RankKey rankKeyOf(const QString& text) {
    RankKey key(std::size_t(text.size()), u'\0');
    char16_t* unit = key.data();
    for (const QChar c : text)
        *unit++ = upperUnit(c.unicode());
    return key;
}

// Upper-cased units of a rank key.
class KeyUnits {
  public:
    explicit KeyUnits(const RankKey& key) : m_at(key.data()), m_end(key.data() + key.size()) {}
    int next() { return m_at == m_end ? -1 : *m_at++; }

  private:
    const char16_t* m_at;
    const char16_t* m_end;
};

// Two rank keys in the given order, as compareUnits. The name order is the keys' units compared as numbers,
// which the string compares at once.
inline int compareKeys(const RankKey& a, const RankKey& b, EntryOrder order) {
    if (order == EntryOrder::Natural) {
        KeyUnits unitsA(a);
        KeyUnits unitsB(b);
        if (const int natural = compareNatural(unitsA, unitsB)) return natural;
    }
    return a.compare(b);
}

// The order of two names whose texts compare equal: by their bytes, each byte unsigned.
inline int compareBytes(std::string_view a, std::string_view b) {
    return a.compare(b);
}

} // namespace EntryOrderRules
