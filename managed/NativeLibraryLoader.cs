using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;

namespace NavmarkIEHelper
{
    // Loads the native library for the process before the first platform invoke. On Windows an
    // assembly that runs in 32-bit and 64-bit processes alike takes the library of the process's
    // architecture from x86\ or x64\ beside it (or, as an installation for one architecture
    // lays it out, from beside it): loaded by its full path first, it is the module that the
    // declarations' plain name then binds to. Elsewhere Mono's map
    // (NavmarkIEHelper.dll.config) names the library and the library path finds it; a library
    // that cannot be loaded is reported with its file name. The outcome is kept: every later use
    // gets the same answer.
    internal static class NativeLibraryLoader
    {
        private const uint LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
        private const int ERROR_MOD_NOT_FOUND = 126;
        private const int ERROR_BAD_EXE_FORMAT = 193;

        private static readonly object s_lock = new object();
        private static volatile bool s_bLoaded;
        private static string s_strFailure;

        // The folder beside the assembly that holds the library for a process of that kind.
        internal static string ArchitectureFolder(bool bIs64BitProcess)
        {
            return bIs64BitProcess ? "x64" : "x86";
        }

        // The files tried on Windows, in order: in the architecture's folder beside the
        // assembly's file and beside the file itself, then the same beside its code base when
        // that is elsewhere (a shadow copy).
        internal static string[] WindowsCandidates(string strAssemblyFile, string strCodeBase,
            bool bIs64BitProcess)
        {
            var folders = new List<string>();
            if (!string.IsNullOrEmpty(strAssemblyFile))
            {
                folders.Add(Path.GetDirectoryName(Path.GetFullPath(strAssemblyFile)));
            }
            Uri codeBase;
            if (!string.IsNullOrEmpty(strCodeBase) &&
                Uri.TryCreate(strCodeBase, UriKind.Absolute, out codeBase) && codeBase.IsFile)
            {
                string strFolder = Path.GetDirectoryName(Path.GetFullPath(codeBase.LocalPath));
                if (!folders.Exists(f => string.Equals(f, strFolder,
                        StringComparison.OrdinalIgnoreCase)))
                {
                    folders.Add(strFolder);
                }
            }
            var candidates = new List<string>();
            foreach (string strFolder in folders)
            {
                candidates.Add(Path.Combine(Path.Combine(strFolder,
                    ArchitectureFolder(bIs64BitProcess)), NativeLibraryNames.Windows));
                candidates.Add(Path.Combine(strFolder, NativeLibraryNames.Windows));
            }
            return candidates.ToArray();
        }

        // Loads the library once; DllNotFoundException naming the file when it cannot be.
        internal static void EnsureLoaded()
        {
            if (s_bLoaded)
            {
                return;
            }
            lock (s_lock)
            {
                if (s_bLoaded)
                {
                    return;
                }
                if (s_strFailure == null)
                {
                    s_strFailure = Load();
                    s_bLoaded = s_strFailure == null;
                }
                if (!s_bLoaded)
                {
                    throw new DllNotFoundException(s_strFailure);
                }
            }
        }

        // Null when the library is loaded, else what went wrong.
        private static string Load()
        {
            if (Environment.OSVersion.Platform == PlatformID.Win32NT)
            {
                Assembly assembly = typeof(NativeLibraryLoader).Assembly;
                return LoadOnWindows(WindowsCandidates(assembly.Location, assembly.CodeBase,
                    Environment.Is64BitProcess), Environment.Is64BitProcess);
            }
            try
            {
                // Any call binds the declarations to the mapped library.
                NativeMethods.NavmarkStatus_Text(NativeStatus.Ok);
                return null;
            }
            catch (DllNotFoundException error)
            {
                return "NavmarkIEHelper: the native library " + NativeLibraryNames.Unix +
                    " (to which NavmarkIEHelper.dll.config maps NavmarkManagedCpp) cannot be " +
                    "loaded from the library path (LD_LIBRARY_PATH, the linker's cache): " +
                    error.Message;
            }
        }

        private static string LoadOnWindows(string[] candidates, bool bIs64BitProcess)
        {
            string strArchitecture = bIs64BitProcess ? "64-bit" : "32-bit";
            foreach (string strPath in candidates)
            {
                if (File.Exists(strPath))
                {
                    string strWhy = LoadLibraryOrWhyNot(strPath, strArchitecture);
                    return strWhy == null ? null
                        : "NavmarkIEHelper: the native library " + strPath + " " + strWhy + ".";
                }
            }
            // Not beside the assembly (one in the global assembly cache, for one): Windows's own
            // search by name, in which the system folder is the process's architecture's.
            string strSearch = LoadLibraryOrWhyNot(NativeLibraryNames.Windows, strArchitecture);
            if (strSearch == null)
            {
                return null;
            }
            string strBeside = candidates.Length == 0
                ? "the assembly has no folder of its own"
                : "neither " + string.Join(" nor ", candidates) + " is there";
            return "NavmarkIEHelper: no native library for this " + strArchitecture + " process: " +
                strBeside + ", and " + NativeLibraryNames.Windows + ", looked for by Windows's " +
                "search (the program's folder, the system folder, PATH), " + strSearch + ".";
        }

        // Null when the library is loaded, else why not. A full path's own folder is searched
        // for the libraries that it needs.
        private static string LoadLibraryOrWhyNot(string strPath, string strArchitecture)
        {
            uint nFlags = Path.IsPathRooted(strPath) ? LOAD_WITH_ALTERED_SEARCH_PATH : 0;
            if (LoadLibraryExW(strPath, IntPtr.Zero, nFlags) != IntPtr.Zero)
            {
                return null;
            }
            int nError = Marshal.GetLastWin32Error();
            switch (nError)
            {
                case ERROR_MOD_NOT_FOUND:
                    return "is not found, or a library that it needs is not";
                case ERROR_BAD_EXE_FORMAT:
                    return "is built for another architecture than this " + strArchitecture +
                        " process";
                default:
                    return "cannot be loaded (Windows error " + nError + ")";
            }
        }

        // Never called outside Windows.
        [DllImport("kernel32.dll", CharSet = CharSet.Unicode, ExactSpelling = true,
            SetLastError = true)]
        private static extern IntPtr LoadLibraryExW(string lpLibFileName, IntPtr hFile,
            uint dwFlags);
    }
}
