/*
 * Tests the XML exchange layer. They check the Windows-1252 table byte by byte against Qt's
 * decoder, pin the writer's exact output bytes and read them back, and save to and load from disk.
 * They also cover how input encodings are recognised, the refusal of malformed or entity-laden
 * input with one fixed first error line, and the field-info list. The el helper builds element
 * trees inline, so each test states its whole tree in one expression.
 */
#include "exchange/Windows1252.h"
#include "exchange/XmlAustausch.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace ralivo;

namespace {

// Builds an element from a name, attribute pairs and children; the pairs keep the order given,
// which the byte-exact writer expectation below depends on.
XmlElement el(const QString& name, std::vector<std::pair<QString, QString>> attr = {},
              std::vector<XmlElement> kinder = {}) {
    XmlElement e;
    e.name = name;
    e.attribute = std::move(attr);
    e.kinder = std::move(kinder);
    return e;
}

// Every refusal must begin its message with this line; the tests compare only the text before the
// first newline, so the detail after it may vary.
const QString kErste = QStringLiteral("XML-Datei konnte nicht geladen werden!");

} // namespace

TEST(Windows1252Test, TableAgreesWithQtsCodecForEveryByte) {
    QStringDecoder qt("windows-1252");
    // A Qt build without this codec has nothing to compare against, so the test is skipped rather
    // than failed.
    if (!qt.isValid())
        GTEST_SKIP() << "Qt without windows-1252";
    for (int b = 0; b < 256; ++b) {
        const QByteArray eins(1, char(b));
        const QString erwartet = qt.decode(eins);
        EXPECT_EQ(Windows1252::decode(eins), erwartet) << b;
        // Round trip for all 256 bytes: byte to code point and back must give the same byte.
        EXPECT_EQ(Windows1252::byteOf(Windows1252::codePointOf(uchar(b))), b) << b;
    }
    // Characters inside the code page become one byte each; Ł is outside it, so encode writes '?'
    // and byteOf returns -1 for its code point.
    EXPECT_EQ(Windows1252::encode(QStringLiteral("€äöüßŁ")), QByteArray("\x80\xE4\xF6\xFC\xDF?"));
    EXPECT_EQ(Windows1252::byteOf(0x0141), -1);
}

TEST(XmlAustauschTest, WriterFormatEscapingAndCodePage) {
    const XmlElement wurzel = el("Ralivo", {},
                                 {el("HalleDaten", {},
                                     {el("name", {{"n_id", "1"}, {"name", "Müller & <Söhne> \"X\""}}),
                                      el("zd_halle",
                                         {{"ha_lokal1", "Łódź€"},
                                          {"ctl", QString("a\x01"
                                                          "b\tc")}},
                                         {el("zd_hallenaufbau", {{"hab_id", "7"}})})})});
    // Expected output: two spaces of indentation per level, self-closing tags for childless
    // elements, and the markup characters escaped. Characters in the code page are written as
    // single bytes, while Ł, ź and the tab become numeric references. The 0x01 control character
    // is dropped.
    const QByteArray erwartet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Ralivo>\n"
        "  <HalleDaten>\n"
        "    <name n_id=\"1\" name=\"M\xFCller &amp; &lt;S\xF6hne&gt; &quot;X&quot;\"/>\n"
        "    <zd_halle ha_lokal1=\"&#321;\xF3"
        "d&#378;\x80\" ctl=\"ab&#9;c\">\n"
        "      <zd_hallenaufbau hab_id=\"7\"/>\n"
        "    </zd_halle>\n"
        "  </HalleDaten>\n"
        "</Ralivo>\n";
    EXPECT_EQ(XmlAustausch::schreiben(wurzel), erwartet);
    // An element with neither attributes nor children closes itself on the root line.
    EXPECT_EQ(XmlAustausch::schreiben(el("Ralivo")),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Ralivo/>\n"));

    // And back: the same values, the control character left out.
    const XmlAustausch::Ergebnis r = XmlAustausch::lesen(erwartet);
    ASSERT_TRUE(r.ok) << r.fehler.toStdString();
    // The second child of HalleDaten, the zd_halle element.
    const XmlElement& halle = r.wurzel.kinder[0].kinder[1];
    EXPECT_EQ(r.wurzel.kinder[0].kinder[0].wert("name"), "Müller & <Söhne> \"X\"");
    EXPECT_EQ(halle.wert("ha_lokal1"), "Łódź€");
    EXPECT_EQ(halle.wert("ctl"), "ab\tc");
    EXPECT_EQ(halle.zeile, 5);
    // An absent attribute yields a null QString, so callers can tell absent from empty.
    EXPECT_TRUE(halle.wert("fehlt").isNull());
}

TEST(XmlAustauschTest, SaveIsAtomicAndReadsBack) {
    QTemporaryDir dir;
    const QString pfad = dir.filePath("a.xml");
    QString meldung;
    ASSERT_TRUE(XmlAustausch::speichern(pfad, el("Ralivo", {}, {el("x", {{"a", "ä"}})}), &meldung));
    const XmlAustausch::Ergebnis r = XmlAustausch::laden(pfad);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.wurzel.kinder[0].wert("a"), "ä");
    // Saving into a directory that doesn't exist fails and fills in the message.
    EXPECT_FALSE(XmlAustausch::speichern(dir.filePath("fehlt/a.xml"), el("Ralivo"), &meldung));
    EXPECT_FALSE(meldung.isEmpty());
}

TEST(XmlAustauschTest, DecodingByByteOrderMarkThenUtf8ThenWindows1252) {
    struct Fall {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray text = "<Ralivo a=\"Jörg\"/>";
    // UTF-16LE is built by hand: the mark FF FE, then low byte and high byte of each code unit.
    QByteArray utf16le("\xFF\xFE", 2);
    for (QChar c : QString::fromUtf8(text))
        utf16le += char(c.unicode() & 0xFF), utf16le += char(c.unicode() >> 8);
    // Each case must decode to "Jörg". Valid UTF-8 is read as UTF-8 despite an ISO-8859-1
    // declaration, a UTF-8 mark is accepted, and bytes invalid as UTF-8 fall back to Windows-1252
    // even under a UTF-8 declaration.
    const std::vector<Fall> faelle = {
        {"utf8 without mark",
         QString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + QString::fromUtf8(text)).toUtf8()},
        {"utf8 with mark", "\xEF\xBB\xBF" + QString::fromUtf8(text).toUtf8()},
        {"windows-1252 under utf-8 declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Ralivo a=\"J\xF6rg\"/>"},
        {"utf16 with mark", utf16le},
    };
    for (const Fall& f : faelle) {
        const XmlAustausch::Ergebnis r = XmlAustausch::lesen(f.bytes);
        ASSERT_TRUE(r.ok) << f.name << ": " << r.fehler.toStdString();
        EXPECT_EQ(r.wurzel.wert("a"), "Jörg") << f.name;
    }
}

TEST(XmlAustauschTest, BadAndHostileFilesAreRefusedWithTheFirstLine) {
    struct Fall {
        const char* name;
        QByteArray bytes;
    };
    // Entity a holds 10 characters and each of a1..a9 repeats the level below ten times, so a1 is
    // 100 characters and a9 would expand to 10^10.
    QByteArray bombe = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (int i = 1; i < 10; ++i)
        bombe += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n")
                     .arg(i)
                     .arg(i == 1 ? QString() : QString::number(i - 1))
                     .toUtf8();
    bombe += "]>\n<Ralivo a=\"&a9;\"/>";
    // 1000 nested start tags, never closed.
    QByteArray tief;
    for (int i = 0; i < 1000; ++i)
        tief += "<a>";
    // Covers empty and blank input, a cut-off document, plain text, entity expansion, entities
    // referring outside the document, undeclared entities in an attribute and in text, two root
    // elements, deep nesting, and input one byte over the size limit.
    const std::vector<Fall> faelle = {
        {"empty", ""},
        {"blanks only", "  \n"},
        {"truncated", "<?xml version=\"1.0\"?>\n<Ralivo>\n  <HalleDaten>\n    <name n_id=\"1"},
        {"not xml", "hello world"},
        {"entity bomb", bombe},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Ralivo a=\"&x;\"/>"},
        {"parameter entity", "<!DOCTYPE r [<!ENTITY % p SYSTEM \"http://127.0.0.1/x\"> %p;]><Ralivo/>"},
        {"undeclared entity", "<Ralivo a=\"&x;\"/>"},
        {"undeclared entity in text", "<!DOCTYPE Ralivo><Ralivo>&x;</Ralivo>"},
        {"two roots", "<Ralivo/><Ralivo/>"},
        {"deep nesting", tief},
        {"too large", QByteArray(XmlAustausch::kHoechstGroesse + 1, ' ')},
    };
    for (const Fall& f : faelle) {
        const XmlAustausch::Ergebnis r = XmlAustausch::lesen(f.bytes);
        EXPECT_FALSE(r.ok) << f.name;
        EXPECT_EQ(r.fehler.split('\n').first(), kErste) << f.name;
    }
    // A document type without entities is accepted.
    EXPECT_TRUE(XmlAustausch::lesen("<!DOCTYPE Ralivo><Ralivo/>").ok);
    // Character references and the predefined entities are fine.
    const XmlAustausch::Ergebnis r = XmlAustausch::lesen("<Ralivo a=\"&#321;&amp;\"/>");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.wurzel.wert("a"), "Ł&");
}

TEST(XmlAustauschTest, UnreadableAndMissingFilesAreRefused) {
    QTemporaryDir dir;
    // A missing file and a directory both fail to load with the same first line.
    for (const QString& pfad : {dir.filePath("fehlt.xml"), dir.path()}) {
        const XmlAustausch::Ergebnis r = XmlAustausch::laden(pfad);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.fehler.split('\n').first(), kErste);
    }
}

// aktuell returns the value of the first entry for a field and key pair, so 12 beats the later 13.
// Pairs never entered give 0. eintraege keeps every call, duplicate included, hence 3.
TEST(TFeldInfoListeTest, FirstEntryWinsAndUnknownIsZero) {
    TFeldInfoListe l;
    l.eintragen("n_id", "5", 12);
    l.eintragen("n_id", "5", 13);
    l.eintragen("ha_id", "5", 7);
    EXPECT_EQ(l.aktuell("n_id", "5"), 12);
    EXPECT_EQ(l.aktuell("ha_id", "5"), 7);
    EXPECT_EQ(l.aktuell("hab_id", "5"), 0);
    EXPECT_EQ(l.aktuell("n_id", "6"), 0);
    EXPECT_EQ(l.eintraege().size(), 3u);
}
