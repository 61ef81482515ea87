#pragma once

// Gives a class of which the program makes one object at a time a static
// accessor for it: the object made last, while it lives; null otherwise.
template <class T>
class vnLatestInstance
{
public:
    static T* latestInstance() { return latest(); }

protected:
    explicit vnLatestInstance(T* self) : m_self(self) { latest() = self; }
    ~vnLatestInstance()
    {
        if (latest() == m_self)
            latest() = nullptr;
    }
    vnLatestInstance(const vnLatestInstance&) = delete;
    vnLatestInstance& operator=(const vnLatestInstance&) = delete;

private:
    static T*& latest()
    {
        static T* instance = nullptr;
        return instance;
    }

    T* m_self;
};
