#include "host/platform/host_platform.h"

#include <objbase.h>

#include <gtest/gtest.h>

namespace {

// The current thread's apartment, or nothing (CO_E_NOTINITIALIZED).
HRESULT apartmentOfThisThread(APTTYPE &type)
{
    APTTYPEQUALIFIER qualifier{};
    return CoGetApartmentType(&type, &qualifier);
}

TEST(ComApartmentTest, TheThreadIsSingleThreadedUntilReleaseAndReleaseRunsOnce)
{
    APTTYPE type{};
    ASSERT_EQ(apartmentOfThisThread(type), CO_E_NOTINITIALIZED);
    {
        host::ComApartment apartment;
        ASSERT_EQ(apartmentOfThisThread(type), S_OK);
        EXPECT_TRUE(type == APTTYPE_MAINSTA || type == APTTYPE_STA) << type;
        apartment.release();
        EXPECT_EQ(apartmentOfThisThread(type), CO_E_NOTINITIALIZED);
        apartment.release(); // and the destructor: neither leaves an apartment it did not enter
        // Someone else's apartment on this thread must survive the second release and the destructor.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }
    EXPECT_EQ(apartmentOfThisThread(type), S_OK);
    CoUninitialize();
    EXPECT_EQ(apartmentOfThisThread(type), CO_E_NOTINITIALIZED);
}

TEST(ComApartmentTest, AThreadAlreadyMultiThreadedIsLeftAsItIs)
{
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        host::ComApartment apartment; // RPC_E_CHANGED_MODE: not entered, so nothing to leave
    }
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    EXPECT_EQ(type, APTTYPE_MTA);
    CoUninitialize();
}

} // namespace
