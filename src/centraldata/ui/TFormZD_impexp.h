#pragma once

#include "widgets/Dialog.h"

#include <QString>
#include <vector>

class QLabel;
class QListWidget;

namespace ralivo {

// The check list of an export or import: one line per object, the ticked ones are taken.
class TFormZD_impexp : public Dialog {
    Q_OBJECT
  public:
    enum class Art { Spielsysteme, Vorgabeturniere, Sporthallen };
    struct Eintrag {
        int schluessel = 0;
        QString text;
    };

    TFormZD_impexp(Prompt& prompt, Art art, bool import, QWidget* parent = nullptr);

    // "Sporthallen - Exportieren", "Vorgabeturnier - Importieren", …
    static QString titel(Art art, bool import);
    // "Sporthallen", "Spielsysteme" or "Vorgabeturniere".
    static QString beschriftung(Art art);

    void setzen(const std::vector<Eintrag>& eintraege);
    // The keys of the ticked lines, in list order.
    std::vector<int> gewaehlt() const;
    // Modal: the ticked keys; empty when cancelled or nothing is ticked.
    std::vector<int> auswaehlen(const std::vector<Eintrag>& eintraege);

    QListWidget* liste() const { return m_liste; }

  private:
    void alleSetzen(bool an);

    QListWidget* m_liste = nullptr;
};

} // namespace ralivo
