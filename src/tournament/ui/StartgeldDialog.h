#pragma once

#include "core/Clock.h"
#include "tournament/Belege.h"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ralivo {

class Db;
class Prompt;
struct Dokument;

// The fee window "Startgeld" of one club: its players with their entries, the selection of
// what the next document charges, the summary, the documents and the cancellation of entries.
class StartgeldDialog : public QDialog {
    Q_OBJECT
  public:
    // tag < 1: every row checked, else only the registration tag.
    StartgeldDialog(Db& db, Prompt& prompt, int t_id, int v_id, int tag, AusloFilter filter = {},
                    QWidget* parent = nullptr, const Clock& clock = systemClock());
    ~StartgeldDialog() override;

    // Shows the document before it is booked; false when it was not printed. By default the
    // preview, whose closing counts as printed.
    std::function<bool(const Dokument&)> drucken;

    QTableWidget* liste() const { return m_liste; }
    QListWidget* klassen() const { return m_klassen; }
    QLineEdit* rabatt() const { return m_rabatt; }
    QLineEdit* gebuehr() const { return m_gebuehr; }
    // "SOLL", "NG", "IST", "Startgeld", "zu zahlen:", "Endsumme:".
    QString summe(const QString& name) const;
    QPushButton* knopf(const QString& objectName) const;
    const StartgeldAuswahl& auswahl() const { return *m_auswahl; }

    // Checks the row of a registration; the current row moves there.
    void zeileMarkieren(int am_id, bool an);
    void zeigeZeile(int am_id);
    void erstellen(BelegArt art);
    void stornieren();
    void buchungen();

  private:
    void laden();
    void zeigen();
    void klassenZeigen();
    void summeZeigen();
    void knoepfeSetzen();
    int aktuelleAnmeldung() const;
    std::optional<Geld> betrag(QLineEdit* feld, const QString& label);

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_t_id;
    int m_v_id;
    int m_tag;
    AusloFilter m_filter;
    QString m_wkz;
    std::unique_ptr<StartgeldAuswahl> m_auswahl;
    bool m_zeigt = false;

    QLabel* m_verein = nullptr;
    QTableWidget* m_liste = nullptr;
    QListWidget* m_klassen = nullptr;
    QLineEdit* m_rabatt = nullptr;
    QLineEdit* m_gebuehr = nullptr;
    std::map<QString, QLabel*> m_summen;
};

} // namespace ralivo
