// The framework's growable array, which holds every growable list of the game. It grows to the larger
// of the requested size and twice its capacity (16 when it has none), and setting its size to 0 frees
// its storage. Unlike the original it moves its elements properly, so it may hold any movable type.
#pragma once

#include "platform/types.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

// Storage is raw malloc memory in which just the first m_nSize slots hold constructed objects; the
// slots from there up to m_nMaxSize are uninitialised. Every method keeps that border exact by
// using placement new when an element appears and an explicit destructor call when one goes.
template <typename TYPE> class CGrowableArray
{
public:
    CGrowableArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0) {}
    // The members are set to empty before the assignment because operator= starts with RemoveAll,
    // which reads them.
    CGrowableArray(const CGrowableArray& other) : m_pData(nullptr), m_nSize(0), m_nMaxSize(0) { *this = other; }
    CGrowableArray& operator=(const CGrowableArray& other)
    {
        if (this == &other)
            return *this;
        RemoveAll();
        for (int i = 0; i < other.m_nSize; ++i)
            Add(other.m_pData[i]);
        return *this;
    }
    ~CGrowableArray() { RemoveAll(); }

    // The index is not checked here or in GetAt; it must lie in 0..GetSize()-1. A reference
    // obtained this way dies when the array reallocates, which an Add, Insert or SetSize may
    // cause.
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }
    const TYPE& operator[](int nIndex) const { return m_pData[nIndex]; }
    TYPE& GetAt(int nIndex) { return m_pData[nIndex]; }
    const TYPE& GetAt(int nIndex) const { return m_pData[nIndex]; }
    int GetSize() const { return m_nSize; }
    int GetCapacity() const { return m_nMaxSize; }
    TYPE* GetData() { return m_pData; }
    bool Contains(const TYPE& value) const { return IndexOf(value) >= 0; }

    int IndexOf(const TYPE& value) const
    {
        for (int i = 0; i < m_nSize; ++i)
            if (m_pData[i] == value)
                return i;
        return -1;
    }

    HRESULT Add(const TYPE& value)
    {
        // This only provides room and leaves m_nSize alone. The count goes up after the element is
        // constructed, so it never covers a raw slot.
        HRESULT hr = SetSizeInternal(m_nSize + 1);
        if (FAILED(hr))
            return hr;
        ::new (&m_pData[m_nSize]) TYPE(value);
        ++m_nSize;
        return S_OK;
    }

    HRESULT Insert(int nIndex, const TYPE& value)
    {
        if (nIndex < 0 || nIndex > m_nSize)
            return E_INVALIDARG;
        HRESULT hr = Add(value);
        if (FAILED(hr))
            return hr;
        // The new element is appended and then swapped down into place: inserting x at 1 in [a, b,
        // c] goes through [a, b, c, x] and [a, b, x, c] to [a, x, b, c]. An index equal to the
        // size is a plain append.
        for (int i = m_nSize - 1; i > nIndex; --i)
            std::swap(m_pData[i], m_pData[i - 1]);
        return S_OK;
    }

    HRESULT SetAt(int nIndex, const TYPE& value)
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            return E_INVALIDARG;
        m_pData[nIndex] = value;
        return S_OK;
    }

    // Removes the element at the index; those after it move down by one.
    HRESULT Remove(int nIndex)
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            return E_INVALIDARG;
        for (int i = nIndex; i + 1 < m_nSize; ++i)
            m_pData[i] = std::move(m_pData[i + 1]);
        // After the shift the last slot is a leftover that was moved from, so it is destroyed
        // there. The capacity stays, even when this was the last element.
        m_pData[m_nSize - 1].~TYPE();
        --m_nSize;
        return S_OK;
    }

    void RemoveAll() { SetSize(0); }

    HRESULT SetSize(int nNewSize)
    {
        if (nNewSize < 0)
            return E_INVALIDARG;
        int nOldSize = m_nSize;
        if (nOldSize > nNewSize)
        {
            for (int i = nNewSize; i < nOldSize; ++i)
                m_pData[i].~TYPE();
            // The count must drop before SetSizeInternal runs: for size 0 that call destroys
            // m_nSize elements itself and would otherwise destroy these a second time.
            m_nSize = nNewSize;
        }
        HRESULT hr = SetSizeInternal(nNewSize);
        if (FAILED(hr))
            return hr;
        // TYPE() value-initialises the added elements, so numbers and pointers start as zero.
        for (int i = nOldSize; i < nNewSize; ++i)
            ::new (&m_pData[i]) TYPE();
        m_nSize = nNewSize;
        return S_OK;
    }

    // Makes room for at least nNewMaxSize elements; 0 frees the storage.
    HRESULT SetSizeInternal(int nNewMaxSize)
    {
        if (nNewMaxSize < 0 || nNewMaxSize > INT_MAX / static_cast<int>(sizeof(TYPE)))
            return E_INVALIDARG;
        if (nNewMaxSize == 0)
        {
            for (int i = 0; i < m_nSize; ++i)
                m_pData[i].~TYPE();
            std::free(m_pData);
            m_pData = nullptr;
            m_nMaxSize = 0;
            m_nSize = 0;
            return S_OK;
        }
        if (m_pData && nNewMaxSize <= m_nMaxSize)
            return S_OK;
        int nGrowBy = m_nMaxSize == 0 ? 16 : m_nMaxSize;
        // From capacity 16, a request for 17 gives 32 and a request for 100 gives 100. The sum is
        // 64-bit so that doubling cannot overflow before the cap below is applied.
        long long nTarget = static_cast<long long>(m_nMaxSize) + nGrowBy;
        if (nTarget < nNewMaxSize)
            nTarget = nNewMaxSize;
        if (nTarget > INT_MAX / static_cast<long long>(sizeof(TYPE)))
            nTarget = INT_MAX / static_cast<long long>(sizeof(TYPE));
        TYPE* pNew = static_cast<TYPE*>(std::malloc(static_cast<size_t>(nTarget) * sizeof(TYPE)));
        if (!pNew)
            std::abort(); // an allocation failure ends the program
        for (int i = 0; i < m_nSize; ++i)
        {
            ::new (&pNew[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        std::free(m_pData);
        m_pData = pNew;
        m_nMaxSize = static_cast<int>(nTarget);
        return S_OK;
    }

private:
    TYPE* m_pData;
    int m_nSize;
    int m_nMaxSize;
};
