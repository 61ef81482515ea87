#pragma once

// A set of status bits. Main windows, dialogs and update events keep their
// flags in one; the meaning of each bit belongs to the owner.
class vnStatusFlags
{
public:
    vnStatusFlags() = default;
    explicit vnStatusFlags(unsigned long flags) : m_flags(flags) {}

    // Sets the bits of flags, then clears the bits of clearMask.
    void setFlag(unsigned long flags, unsigned long clearMask = 0) { m_flags = (m_flags | flags) & ~clearMask; }
    void clearFlag(unsigned long flags) { m_flags &= ~flags; }
    // True when every bit of flags is set.
    bool isFlag(unsigned long flags) const { return flags != 0 && (m_flags & flags) == flags; }
    unsigned long getFlags() const { return m_flags; }
    void resetFlags() { m_flags = 0; }

private:
    unsigned long m_flags = 0;
};
