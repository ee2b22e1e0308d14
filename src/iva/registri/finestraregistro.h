#pragma once
// What the windows that write or delete VAT register lines by hand share: the frame in which
// the register is chosen, the register number box, and the load that places the window on its
// first show.

#include "primanota/rigaiva.h"

#include <QString>
#include <QWidget>

#include <functional>

class CampoTesto;
class QGroupBox;
class QRadioButton;
class QShowEvent;

class FinestraRegistro : public QWidget {
    Q_OBJECT
public:
    QGroupBox* Frame1;
    QRadioButton* Option1; // "Acquisti"
    QRadioButton* Option2; // "Vendite"
    QRadioButton* Option3; // "Corrispettivi"

protected:
    // The options in a frame of that title at the window's top left, the first one ticked.
    explicit FinestraRegistro(const QString& titolo);

    // The register the ticked option names.
    primanota::TipoRegistro tipo() const;
    // Calls the option's own handler each time it becomes ticked.
    void suScelta(const std::function<void()>& acquisti, const std::function<void()>& vendite,
        const std::function<void()>& corrispettivi);
    // The register number box: one digit from 1 to 9, in the fixed font.
    void impostaNumeroRegistro(CampoTesto* campo);

    void showEvent(QShowEvent* e) override;
    // On the first show: the window placed high and the register number at "1".
    virtual void Form_Load();

private:
    CampoTesto* m_numeroRegistro = nullptr;
    bool m_caricata = false;
};
