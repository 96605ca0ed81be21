#include "widgets/Feldpruefung.h"

#include "core/Numbers.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace ralivo {

void pruefeFeld(QLineEdit* feld, const QRegularExpression& muster) {
    auto* pruefer = new QRegularExpressionValidator(muster, feld);
    // Typing cannot leave the pattern once the validator is on; only a text set from
    // outside can, and then the validator would refuse every key that repairs it.
    auto anpassen = [feld, pruefer] {
        QString text = feld->text();
        int pos = 0;
        const bool passt = pruefer->validate(text, pos) != QValidator::Invalid;
        if ((feld->validator() == pruefer) != passt)
            feld->setValidator(passt ? pruefer : nullptr);
    };
    QObject::connect(feld, &QLineEdit::textChanged, pruefer, anpassen);
    anpassen();
}

void zahlFeld(QLineEdit* feld) {
    pruefeFeld(feld, Utils::zahlMuster());
}

void betragFeld(QLineEdit* feld) {
    pruefeFeld(feld, Utils::betragMuster());
}

} // namespace ralivo
