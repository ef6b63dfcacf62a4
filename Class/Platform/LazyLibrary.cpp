// Shared libraries the launch does not need (FFmpeg's whole chain, say) are
// not linked: the program calls stubs of their functions instead, written by
// tools/lazy_library_stubs.cmake. The first call of any stub loads the
// group's libraries, finds the function and patches the stub's table entry,
// so that later calls jump straight to it; the call itself then goes on with
// its arguments untouched. A library that cannot be loaded ends the program
// with the loader's own words, as it would have at the start.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The layout the generated assembly gives each group.
struct LazyLibraryGroup {
    const char *name;
    const char *const *sonames;
    unsigned long sonameCount;
    const char *const *symbols;
    const unsigned char *owners;   // the index of each symbol's library
    void **targets;                // the stubs' table
    void **handles;                // the libraries, once loaded
};

[[noreturn]] void failToLoad(const LazyLibraryGroup &group, const char *what)
{
    std::fprintf(stderr, "zelvik: the %s libraries cannot be used: %s\n", group.name, what);
    std::abort();
}

}

extern "C" __attribute__((visibility("hidden"))) void *zelvik_lazy_target(LazyLibraryGroup *group,
                                                                           unsigned index)
{
    static std::mutex loading;
    std::lock_guard lock(loading);
    for (unsigned long library = 0; library < group->sonameCount; ++library) {
        if (!group->handles[library] &&
            !(group->handles[library] = dlopen(group->sonames[library], RTLD_LAZY | RTLD_GLOBAL)))
            failToLoad(*group, dlerror());
    }
    void *target = dlsym(group->handles[group->owners[index]], group->symbols[index]);
    if (!target)
        failToLoad(*group, dlerror());
    __atomic_store_n(&group->targets[index], target, __ATOMIC_RELEASE);
    return target;
}

// Entered from a stub with the group in r10 and the symbol's index in r11,
// the caller's arguments still in their registers: keeps them (the vector
// ones and al, which counts them for variadic calls, too) across the lookup
// and jumps to the function found, which returns to the stub's caller.
#if defined(__x86_64__)
asm(R"(
    .text
    .p2align 4
    .globl zelvik_lazy_resolve
    .hidden zelvik_lazy_resolve
    .type zelvik_lazy_resolve, @function
zelvik_lazy_resolve:
    pushq %rbp
    movq %rsp, %rbp
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $136, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq %r10, %rdi
    movl %r11d, %esi
    call zelvik_lazy_target
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $136, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    popq %rbp
    jmp *%r11
    .size zelvik_lazy_resolve, .-zelvik_lazy_resolve
)");
#endif
