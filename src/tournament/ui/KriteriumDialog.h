#pragma once

#include "tournament/Kriterien.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace ralivo {

// "Neu/Ändern Kriterium Gebiet".
class KriteriumDialog : public QDialog {
    Q_OBJECT
public:
    using Speichern = std::function<bool(const KriteriumDaten&)>;

    // stufen: the levels offered, in the order given; daten.stufe is preselected when offered.
    KriteriumDialog(const KriteriumDaten& daten, const std::vector<int>& stufen, Speichern speichern,
                    QWidget* parent = nullptr);

    KriteriumDaten daten() const;

    void accept() override;

private:
    Speichern m_speichern;
    QLineEdit* m_bez = nullptr;
    QComboBox* m_stufe = nullptr;
};

} // namespace ralivo
