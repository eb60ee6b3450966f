using System;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Versioning;
using NUnit.Framework;

namespace NavmarkIEHelper.Tests
{
    // The assembly as an add-on's installer and the runtime see it: its strong name, target
    // framework and version, and the native library that it loads for a process on Windows.
    [TestFixture]
    public class AssemblyIdentityTest
    {
        private static readonly Assembly s_assembly = typeof(NavmarkManagedCpp).Assembly;

        [Test]
        public void TheAssemblyIsStrongNamed()
        {
            AssemblyName name = s_assembly.GetName();
            Assert.That(name.GetPublicKeyToken(), Has.Length.EqualTo(8));
            Assert.That(name.GetPublicKey(), Is.Not.Empty);
            Assert.That(name.FullName, Is.Not.StringContaining("PublicKeyToken=null"));
        }

        [Test]
        public void TheAssemblyTargetsTheFrameworkItNeeds()
        {
            var target = (TargetFrameworkAttribute)Attribute.GetCustomAttribute(s_assembly,
                typeof(TargetFrameworkAttribute));
            Assert.That(target, Is.Not.Null);
            Assert.That(target.FrameworkName, Is.EqualTo(".NETFramework,Version=v4.5"));
        }

        [Test]
        public void TheAssemblysVersionIsTheLibrarys()
        {
            string strProjectVersion = Environment.GetEnvironmentVariable("NAVMARK_PROJECT_VERSION");
            Assert.That(strProjectVersion, Is.Not.Null.And.Not.Empty, "NAVMARK_PROJECT_VERSION");
            Assert.That(s_assembly.GetName().Version, Is.EqualTo(new Version(strProjectVersion + ".0")));
            var file = (AssemblyFileVersionAttribute)Attribute.GetCustomAttribute(s_assembly,
                typeof(AssemblyFileVersionAttribute));
            Assert.That(file.Version, Is.EqualTo(strProjectVersion + ".0"));
        }

        // The Windows loader's choice of file, read through its internal method: the folder of
        // the process's architecture beside the assembly, then beside the assembly, then the same
        // beside its code base when that is elsewhere.
        private static string[] WindowsCandidates(string strAssemblyFile, string strCodeBase,
            bool bIs64BitProcess)
        {
            MethodInfo method = s_assembly.GetType("NavmarkIEHelper.NativeLibraryLoader", true)
                .GetMethod("WindowsCandidates", BindingFlags.Static | BindingFlags.NonPublic);
            return (string[])method.Invoke(null,
                new object[] { strAssemblyFile, strCodeBase, bIs64BitProcess });
        }

        private static string InFolder(params string[] parts)
        {
            return parts.Aggregate(Path.GetTempPath(), Path.Combine);
        }

        [TestCase(true, "x64")]
        [TestCase(false, "x86")]
        public void OnWindowsTheLibraryIsTakenFromTheFolderOfTheProcesssArchitecture(
            bool bIs64BitProcess, string strFolder)
        {
            string strAssembly = InFolder("addon", "NavmarkIEHelper.dll");
            Assert.That(WindowsCandidates(strAssembly, new Uri(strAssembly).AbsoluteUri,
                    bIs64BitProcess),
                Is.EqualTo(new[] {
                    InFolder("addon", strFolder, "NavmarkManagedCpp.dll"),
                    InFolder("addon", "NavmarkManagedCpp.dll"),
                }));
        }

        [Test]
        public void AShadowCopiedAssemblyAlsoLooksBesideItsCodeBase()
        {
            string strCopy = InFolder("cache", "a1", "NavmarkIEHelper.dll");
            string strOriginal = InFolder("addon", "NavmarkIEHelper.dll");
            Assert.That(WindowsCandidates(strCopy, new Uri(strOriginal).AbsoluteUri, true),
                Is.EqualTo(new[] {
                    InFolder("cache", "a1", "x64", "NavmarkManagedCpp.dll"),
                    InFolder("cache", "a1", "NavmarkManagedCpp.dll"),
                    InFolder("addon", "x64", "NavmarkManagedCpp.dll"),
                    InFolder("addon", "NavmarkManagedCpp.dll"),
                }));
        }

        [TestCase("")]
        [TestCase(null)]
        [TestCase("http://example.org/addon/NavmarkIEHelper.dll")]
        public void AnAssemblyWithoutAFileOfItsOwnHasNoFolderToLookIn(string strCodeBase)
        {
            Assert.That(WindowsCandidates("", strCodeBase, false), Is.Empty);
        }

        [Test]
        public void TheLibraryOfThisProcessIsLoaded()
        {
            Assert.DoesNotThrow(() => new NavmarkManagedCpp().Dispose());
        }
    }
}
