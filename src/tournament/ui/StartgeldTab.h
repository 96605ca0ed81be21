#pragma once

#include "core/Clock.h"
#include "tournament/Startgeld.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ralivo {

class Db;
class Prompt;
struct Dokument;

// The "Startgeld" tab of the main window: the clubs with what they owe and paid, the
// documents of the chosen club, the tournament totals and the fee commands.
class StartgeldTab : public QWidget {
    Q_OBJECT
  public:
    StartgeldTab(Db& db, Prompt& prompt, QWidget* parent = nullptr, const Clock& clock = systemClock());

    void zeigeTurnier(int t_id);
    void lesen();

    // Shows a document or the overview; by default the preview.
    std::function<void(const Dokument&)> zeigen;

    QCheckBox* auslosung() const { return m_auslosung; }
    QCheckBox* ohneAusserKonkurrenz() const { return m_ohneAk; }
    QTableWidget* vereine() const { return m_vereine; }
    QTableWidget* buchungen() const { return m_buchungen; }
    QPlainTextEdit* info() const { return m_info; }
    QPushButton* knopf(const QString& objectName) const;
    // "Startgeld Soll:" … as shown, with the currency.
    QString gesamt(const QString& name) const;
    AusloFilter filter() const;

    void vereinStartgeld();
    void belegAnzeigen();
    void belegStornieren();
    void statusSetzen();
    void uebersicht();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void vereinGewechselt();
    void buchungGewechselt();
    int aktuellerVerein() const;
    qint64 aktuelleBuchung() const;

    Db& m_db;
    Prompt& m_prompt;
    const Clock& m_clock;
    int m_t_id = 0;
    bool m_veraltet = false;
    std::vector<VereinStartgeld> m_vereinZeilen;
    std::vector<BuchungZeile> m_buchungZeilen;

    QCheckBox* m_auslosung = nullptr;
    QCheckBox* m_ohneAk = nullptr;
    QTableWidget* m_vereine = nullptr;
    QTableWidget* m_buchungen = nullptr;
    QPlainTextEdit* m_info = nullptr;
    std::map<QString, QLabel*> m_gesamt;
};

} // namespace ralivo
