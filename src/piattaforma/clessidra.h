#pragma once
// The mouse pointer during work that makes the user wait.

// The hourglass while the object lives, or until fine().
class Clessidra {
public:
    Clessidra();
    ~Clessidra() { fine(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
    void fine();

private:
    bool m_attiva = true;
};

// The normal pointer again, whatever hourglasses are still set.
void PuntatoreNormale();
