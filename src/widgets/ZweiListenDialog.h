#pragma once

#include "widgets/Dialog.h"

#include <QString>
#include <vector>

class QListWidget;
class QPushButton;

namespace ralivo {

// A picker of two lists: entries move between the source (left) and the destination
// (right); after OK the caller reads the destination. Each entry carries the key it
// stands for.
class ZweiListenDialog : public Dialog {
    Q_OBJECT
  public:
    struct Eintrag {
        int schluessel = 0;
        QString text;
        bool operator==(const Eintrag&) const = default;
    };

    ZweiListenDialog(Prompt& prompt, const QString& titel, const QString& quelleTitel,
                     const QString& zielTitel, QWidget* parent = nullptr, const QString& fensterName = {});

    void setzen(const std::vector<Eintrag>& quelle, const std::vector<Eintrag>& ziel);
    std::vector<Eintrag> quelle() const;
    std::vector<Eintrag> ziel() const;
    std::vector<int> zielSchluessel() const;

    QListWidget* quellListe() const { return m_quelle; }
    QListWidget* zielListe() const { return m_ziel; }

  private:
    // Moves the selected entries (all with alle), walking from the last to the first, to
    // the end of nach; the first selected position of von stays selected, clamped.
    void verschieben(QListWidget* von, QListWidget* nach, bool alle);
    void knoepfeStellen();

    QListWidget* m_quelle = nullptr;
    QListWidget* m_ziel = nullptr;
    QPushButton* m_hin = nullptr;
    QPushButton* m_zurueck = nullptr;
    QPushButton* m_alleHin = nullptr;
    QPushButton* m_alleZurueck = nullptr;
};

} // namespace ralivo
