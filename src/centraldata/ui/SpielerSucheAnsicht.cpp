/*
 * Searches players across all clubs while the user types. Each text change reruns suchen, which
 * asks Spieler::suche for at most kGrenze + 1 hits and fills the table and the hint line.
 * m_treffer keeps the hits in the same order as the model rows. A click or key activation in the
 * table calls waehlen, which emits spielerGewaehlt with the hit's club and player keys.
 */
#include "centraldata/ui/SpielerSucheAnsicht.h"

#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

SpielerSucheAnsicht::SpielerSucheAnsicht(Db& db, Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_prompt(prompt), m_spieler(db, prompt) {
    m_feld = new QLineEdit;
    m_feld->setObjectName(QStringLiteral("spielerSuche"));
    m_feld->setPlaceholderText(QStringLiteral("Spieler suchen (alle Vereine)"));
    m_feld->setToolTip(QStringLiteral("Name, Vorname oder Spielbetriebsnummer"));
    m_feld->setClearButtonEnabled(true);
    m_modell = new ListenModell({QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Verein"),
                                 QStringLiteral("Geburtsdatum"), QStringLiteral("SpbNr.")},
                                this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("spielerTreffer"));
    gitterEinrichten(m_liste, m_modell, QStringLiteral("DatenCenter/suche"));
    m_hinweis = new QLabel;

    // Every keystroke runs a fresh query.
    connect(m_feld, &QLineEdit::textChanged, this, alsBefehl(m_prompt, [this] { suchen(); }));
    // Down from the field into the hits, Enter there opens the player's club.
    connect(m_feld, &QLineEdit::returnPressed, this, [this] {
        // Enter with hits moves into the list and keeps its current row, or selects row 0 when
        // none is current.
        if (m_modell->rowCount() > 0) {
            m_liste->setFocus();
            zeileWaehlen(m_liste, aktuelleZeile(m_liste) >= 0 ? aktuelleZeile(m_liste) : 0);
        }
    });
    connect(m_liste, &QTableView::clicked, this, alsBefehl(m_prompt, [this] { waehlen(); }));
    // Keyboard activation in the list ends in the same waehlen as a click.
    listenTasten(m_liste, [this] { befehl(m_prompt, [this] { waehlen(); }); }, {});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_feld);
    layout->addWidget(m_liste, 1);
    layout->addWidget(m_hinweis);
    // The list and hint stay hidden until suchen sees non-empty text.
    m_liste->hide();
    m_hinweis->hide();
}

void SpielerSucheAnsicht::suchen() {
    const QString text = m_feld->text().trimmed();
    // One more than shown tells that the list is not complete.
    m_treffer = text.isEmpty() ? std::vector<SpielerTreffer>{} : m_spieler.suche(text, kGrenze + 1);
    // For example, 201 hits mean there are more than kGrenze (200), so the list is cut back to 200
    // and the hint asks for a narrower search.
    const bool mehr = static_cast<int>(m_treffer.size()) > kGrenze;
    if (mehr)
        m_treffer.resize(kGrenze);
    std::vector<ListenModell::Zeile> zeilen;
    zeilen.reserve(m_treffer.size());
    for (const SpielerTreffer& t : m_treffer)
        zeilen.push_back({t.sl_id, {t.name, t.vorname, t.verein, t.gebdatum, t.spielnr}, false});
    m_modell->setzen(std::move(zeilen));
    // Clearing the field hides the list and the hint again.
    m_liste->setVisible(!text.isEmpty());
    m_hinweis->setVisible(!text.isEmpty());
    if (mehr)
        m_hinweis->setText(QStringLiteral("Die ersten %1 Treffer – bitte genauer suchen").arg(kGrenze));
    else
        m_hinweis->setText(QStringLiteral("Treffer: ") + QString::number(m_treffer.size()));
}

// Does nothing when no row is current or the row lies outside the hits.
void SpielerSucheAnsicht::waehlen() {
    const int zeile = aktuelleZeile(m_liste);
    if (zeile < 0 || zeile >= static_cast<int>(m_treffer.size()))
        return;
    const SpielerTreffer& t = m_treffer[static_cast<size_t>(zeile)];
    emit spielerGewaehlt(t.v_id, t.sl_id);
}

} // namespace ralivo
