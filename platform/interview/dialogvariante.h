#pragma once

// The variant of a form: one dialog that serves several kinds of entry
// shows the variant it was opened in. Forms of the catalogue have variant
// 0 unless they name another.
class DialogVariante
{
public:
    explicit DialogVariante(int value = 0) : m_value(value) {}

    int value() const { return m_value; }
    // The number the variant stands for in macros and the client tables.
    static int valueForDialogVarianteValueMacro(const DialogVariante& variante) { return variante.m_value; }

    bool operator==(const DialogVariante& other) const { return m_value == other.m_value; }
    bool operator!=(const DialogVariante& other) const { return m_value != other.m_value; }

private:
    int m_value;
};
