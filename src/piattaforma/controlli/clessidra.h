#pragma once
// The hourglass pointer while the object lives, or until fine(): normal again also when the
// work in between fails.

class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

    void fine();

private:
    bool m_attiva = true;
};

// The normal pointer again, whatever hourglasses are still set.
void PuntatoreNormale();
