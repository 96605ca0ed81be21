/*
 * Previews a list before saving it as PDF. The Leser callback supplies the header and rows for the
 * chosen sort. lesen loads them into a ListenModell inside befehl with the prompt and updates the
 * count label. The constructor does not read, so the caller must call lesen before the dialog
 * shows data. pdfSpeichern asks for a path, takes the visible columns from sichtbar and prints
 * them through ListenDruck.
 */
#include "tournament/ui/ListenVorschau.h"

#include "core/Files.h"
#include "core/Prompt.h"
#include "tournament/ui/ListenDruck.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

ListenVorschau::ListenVorschau(Prompt& prompt, const QString& titel, const QStringList& sortierungen,
                               Leser leser, QWidget* parent, std::vector<int> gebdatumSpalten)
    : Dialog(prompt, parent, QStringLiteral("ListenVorschau")), m_leser(std::move(leser)),
      m_exportName(titel), m_gebdatumSpalten(std::move(gebdatumSpalten)) {
    setWindowTitle(titel);
    auto* layout = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    m_sortierung = new QButtonGroup(this);
    // Without choices no radio buttons exist; checkedId is then -1, which lesen turns into 0.
    if (!sortierungen.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral("Sortierung"));
        auto* bl = new QHBoxLayout(box);
        for (int i = 0; i < sortierungen.size(); ++i) {
            auto* r = new QRadioButton(sortierungen[i]);
            r->setObjectName(QStringLiteral("sortierung%1").arg(i));
            m_sortierung->addButton(r, i);
            bl->addWidget(r);
        }
        // The first choice starts selected, so the first read uses sort 0.
        m_sortierung->button(0)->setChecked(true);
        oben->addWidget(box);
    }
    if (!m_gebdatumSpalten.empty()) {
        m_gebdatum = new QCheckBox(QStringLiteral("Geburtsdatum anzeigen"));
        m_gebdatum->setObjectName(QStringLiteral("gebdatum"));
        m_gebdatum->setChecked(true);
        oben->addWidget(m_gebdatum);
    }
    oben->addStretch();
    layout->addLayout(oben);

    // This placeholder model has no columns. It is replaced on the first read whose header is not
    // empty.
    m_modell = new ListenModell({}, this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("liste"));
    layout->addWidget(m_liste, 1);
    m_anzahl = new QLabel;
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    auto* unten = new QHBoxLayout;
    unten->addWidget(m_anzahl);
    unten->addStretch();
    auto* pdf = new QPushButton(QStringLiteral("Als &PDF speichern"));
    pdf->setObjectName(QStringLiteral("pdf"));
    auto* schliessen = new QPushButton(QStringLiteral("&Schließen"));
    schliessen->setObjectName(QStringLiteral("schliessen"));
    unten->addWidget(pdf);
    unten->addWidget(schliessen);
    layout->addLayout(unten);

    // Every click on a sort choice reads the rows again through the callback.
    connect(m_sortierung, &QButtonGroup::idClicked, this, [this] { lesen(); });
    if (m_gebdatum)
        connect(m_gebdatum, &QCheckBox::toggled, this, [this](bool an) {
            for (int c : m_gebdatumSpalten)
                m_liste->setColumnHidden(c, !an);
        });
    connect(pdf, &QPushButton::clicked, this, alsBefehl(m_prompt, [this] { pdfSpeichern(); }));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 600);
}

bool ListenVorschau::lesen() {
    return befehl(m_prompt, [this] {
        m_daten = m_leser(std::max(0, m_sortierung->checkedId()));
        std::vector<ListenModell::Zeile> zeilen;
        int i = 0;
        for (const QStringList& z : m_daten.zeilen)
            zeilen.push_back({++i, z, false});
        // The model is rebuilt only when the column count changes. Sorting in the view stays off
        // so the row order is the one chosen through Sortierung.
        if (m_modell->columnCount() != m_daten.kopf.size()) {
            delete m_modell;
            m_modell = new ListenModell(m_daten.kopf, this);
            gitterEinrichten(m_liste, m_modell);
            m_liste->setSortingEnabled(false);
        }
        m_modell->setzen(std::move(zeilen));
        // Hidden columns are set again after every read, because a replaced model comes with fresh
        // column state.
        for (int c : m_gebdatumSpalten)
            m_liste->setColumnHidden(c, m_gebdatum && !m_gebdatum->isChecked());
        m_anzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_daten.zeilen.size()));
    });
}

// The hidden state is taken from the view. A row shorter than the header gets empty strings from
// value(c).
ListenVorschau::Liste ListenVorschau::sichtbar() const {
    Liste out;
    std::vector<int> spalten;
    for (int c = 0; c < m_daten.kopf.size(); ++c)
        if (!m_liste->isColumnHidden(c)) {
            spalten.push_back(c);
            out.kopf << m_daten.kopf[c];
        }
    for (const QStringList& z : m_daten.zeilen) {
        QStringList s;
        for (int c : spalten)
            s << z.value(c);
        out.zeilen.push_back(s);
    }
    return out;
}

void ListenVorschau::pdfSpeichern() {
    // The proposed file sits in the home directory under the guarded export name plus ".pdf". An
    // empty answer means the user cancelled.
    const QString pfad = m_prompt.saveFileName(
        windowTitle(), QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"),
        QDir::home().filePath(Utils::dateinameGuard(m_exportName) + QStringLiteral(".pdf")));
    if (pfad.isEmpty())
        return;
    const Liste l = sichtbar();
    // The count label's text, such as "Anzahl: 12", becomes the closing line of the PDF.
    if (!ListenDruck(windowTitle(), l.kopf, l.zeilen, m_anzahl->text()).pdf(pfad))
        m_prompt.warning(QStringLiteral("Die Datei ") + pfad +
                         QStringLiteral(" kann nicht geschrieben werden!"));
}

} // namespace ralivo
